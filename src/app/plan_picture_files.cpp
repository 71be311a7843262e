#include "app/plan_picture_files.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include "app/points_plan_svg.h"

namespace pqv {
namespace {

QStringList Filters() {
  QStringList filters{QStringLiteral("PNG 图像 (*.png)"), QStringLiteral("PDF 文件 (*.pdf)")};
  if (SvgAvailable()) filters << QStringLiteral("SVG 图形 (*.svg)");
  return filters;
}

// "png" of "PNG 图像 (*.png)".
QString EndingOf(const QString& filter) {
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("\\(\\*\\.(\\w+)\\)")).match(filter);
  return match.hasMatch() ? match.captured(1) : QStringLiteral("png");
}

bool Written(const QString& suffix) {
  for (const QString& written : Filters()) {
    if (EndingOf(written) == suffix) return true;
  }
  return false;
}

}  // namespace

QString PlanPictureFilters() { return Filters().join(QStringLiteral(";;")); }

QString PlanPicturePath(const QString& typed, const QString& filter) {
  const QString suffix = QFileInfo(typed).suffix().toLower();
  // Windows' own dialog adds the filter's ending to a name typed with
  // another ("plan.pdf" under PNG becomes "plan.pdf.png"): the typed one counts.
  if (suffix == EndingOf(filter)) {
    const QString typed_before = typed.left(typed.size() - suffix.size() - 1);
    if (Written(QFileInfo(typed_before).suffix().toLower())) return typed_before;
  }
  if (Written(suffix)) return typed;
  QString path = typed;
  if (path.endsWith(u'.')) path.chop(1);
  return path + u'.' + EndingOf(filter);
}

}  // namespace pqv
