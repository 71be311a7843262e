/*
 * Runs a drawing callback on Qt's SVG generator, with the view box equal to the picture's size,
 * and reports success only if the painter both began and ended.
 */
#include "app/points_plan_svg.h"

#include <QPainter>
#include <QSvgGenerator>

namespace pqv {

bool SvgAvailable() { return true; }

bool WriteSvg(const QString& path, QSize size, const QString& title,
              const std::function<void(QPainter&)>& paint, QString*) {
  QSvgGenerator svg;
  svg.setFileName(path);
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setTitle(title);
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  paint(painter);
  return painter.end();
}

}  // namespace pqv
