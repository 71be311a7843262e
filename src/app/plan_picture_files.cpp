/*
 * Keeps the save dialog's filters and the endings accepted in a typed name in step by deriving
 * both from one list.
 */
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

}  // namespace

QString PlanPictureFilters() { return Filters().join(QStringLiteral(";;")); }

// Endings are compared in lower case, so "PLAN.PNG" stays as typed, while "plan.v2" with the PDF
// filter becomes "plan.v2.pdf".
QString PlanPicturePath(const QString& typed, const QString& filter) {
  const QString suffix = QFileInfo(typed).suffix().toLower();
  for (const QString& written : Filters()) {
    if (EndingOf(written) == suffix) return typed;
  }
  QString path = typed;
  // "plan." becomes "plan.pdf", not "plan..pdf".
  if (path.endsWith(u'.')) path.chop(1);
  return path + u'.' + EndingOf(filter);
}

}  // namespace pqv
