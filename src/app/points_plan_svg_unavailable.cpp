// The build without Qt's SVG module: SVG is refused, PNG and PDF remain.
#include "app/points_plan_svg.h"

namespace pqv {

bool SvgAvailable() { return false; }

bool WriteSvg(const QString&, QSize, const QString&, const std::function<void(QPainter&)>&,
              QString* error) {
  *error = QStringLiteral("此版本不能保存 SVG 文件, 请保存为 PNG 或 PDF。");
  return false;
}

}  // namespace pqv
