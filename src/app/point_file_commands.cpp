/*
 * Runs the two point file commands from the dialog to the closing notice. Export tells the kind
 * from the text, asks for the choice, reads the points again as the kind to be used and writes
 * them; import asks first, reads the file and replaces the text last. Each step that fails shows a
 * notice and returns, so a failed import leaves the text as it was.
 */
#include "app/point_file_commands.h"

#include <QStringList>

#include "app/dialogs.h"
#include "app/point_file_choice.h"
#include "app/pqv120_view.h"
#include "app/shell_texts.h"
#include "points/kind_detection.h"

namespace pqv {
namespace {

QString U(const std::string& text) { return QString::fromStdString(text); }

QString Describe(const KindVerdict& verdict) {
  return U(std::string(PointKindName(verdict.kind)) + ": " + verdict.why);
}

}  // namespace

void ExportWindowPoints(CPQV120View& view, Dialogs& dialogs) {
  const std::string text = view.Window().Text();
  KindDetection detection = DetectPointKind(text);
  // Checked before the dialog, so the user is not asked about a file for nothing; the notice gives
  // the reason for each kind that did not fit. It also makes fits.front() valid below.
  if (detection.fits.empty()) {
    QStringList why;
    for (const KindVerdict& misfit : detection.misfits) why << Describe(misfit);
    view.ShowNotice(QString::fromUtf8(text::kNoPointsToExport), why.join('\n'));
    return;
  }
  PointFileChoice choice = LoadExportChoice();
  if (!dialogs.RunPointFile(&view, PointFileMode::kExport, &choice)) return;
  // Saved before the options are checked, so a choice that then fails is still offered next time.
  SaveExportChoice(choice);
  ExportOptions options;
  QString problem;
  if (!ToExportOptions(choice, &options, &problem)) {
    view.ShowNotice(QString::fromUtf8(text::kExportFailed), problem);
    return;
  }
  // The kind told from the text, unless the user named one.
  std::optional<PointKind> named = PointKindNamed(choice.kind.toStdString());
  PointSet set = ReadPoints(text, named.value_or(detection.fits.front().kind));
  // Reached even though some kind fits: the user may have named another one, under which no line
  // gives a point.
  if (set.points.empty()) {
    view.ShowNotice(QString::fromUtf8(text::kNoPointsToExport), U(set.no_points));
    return;
  }
  // Judges the points as read, so the notice describes the named kind when there is one, not the
  // detected one.
  const KindVerdict verdict = JudgePointKind(set);
  ExportResult result = ExportPoints(set.points, choice.path.toStdString(), options);
  if (!result.ok) {
    view.ShowNotice(QString::fromUtf8(text::kExportFailed), U(result.message));
    return;
  }
  QStringList detail{Describe(verdict)};
  for (const std::string& warning : result.warnings) detail << U(warning);
  if (!set.unread.empty()) {
    detail << QString::fromUtf8(text::kLinesWithoutPoints).arg(set.unread.size());
  }
  view.ShowNotice(QString::fromUtf8(text::kPointsExported).arg(result.written).arg(choice.path),
                  detail.join('\n'));
}

void ImportPointsIntoWindow(CPQV120View& view, Dialogs& dialogs) {
  PointFileChoice choice = LoadImportChoice();
  if (!dialogs.RunPointFile(&view, PointFileMode::kImport, &choice)) return;
  SaveImportChoice(choice);
  ImportOptions options;
  QString problem;
  if (!ToImportOptions(choice, &options, &problem)) {
    view.ShowNotice(QString::fromUtf8(text::kImportFailed), problem);
    return;
  }
  ImportResult result = ImportPoints(choice.path.toStdString(), options);
  // Gathered before the result is tested, because both outcomes list them; on failure the main
  // message goes on top.
  QStringList problems;
  for (const std::string& line : result.problems) problems << U(line);
  if (!result.ok) {
    problems.prepend(U(result.message));
    view.ShowNotice(QString::fromUtf8(text::kImportFailed), problems.join('\n'));
    return;
  }
  // False means the text was not replaced, so no import is reported. After a replacement without
  // problems the new text is the only sign of success.
  if (!view.ReplaceText(result.text)) return;
  if (!problems.isEmpty()) {
    view.ShowNotice(QString::fromUtf8(text::kPointsImportedWithProblems)
                        .arg(result.points)
                        .arg(result.problems.size()),
                    problems.join('\n'));
  }
}

}  // namespace pqv
