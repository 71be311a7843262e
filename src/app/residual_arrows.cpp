/*
 * Finds one scale for a whole set of residuals and paints every point with it. A caller asks for
 * the factor, passes it back with a function that places east and north on the drawing, and can
 * show the same factor as text. A factor of 0 means there is nothing to enlarge: only markers are
 * painted, and the text says the residuals are zero.
 */
#include "app/residual_arrows.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace pqv {
namespace {

constexpr double kMarkerRadius = 3;  // and the pen's half beyond it
constexpr double kHead = 6;  // pixels along each barb of the head

// A round number of the form 1, 2 or 5 times a power of ten, at most value.
double RoundDown(double value) {
  // The value must be above zero, or the logarithm has no finite result. For 37 the power is 10:
  // 50 is too much, 20 fits, so 20 is returned.
  const double power = std::pow(10.0, std::floor(std::log10(value)));
  for (double step : {5.0, 2.0, 1.0}) {
    if (step * power <= value) return step * power;
  }
  // Reached only if rounding in log10 or pow leaves the power itself a shade above the value.
  return power;
}

// The shaft and a head at its tip.
void PaintArrow(QPainter& painter, const QLineF& shaft) {
  painter.drawLine(shaft);
  // A shaft no longer than a barb stays a plain line, since the head would hide it.
  if (shaft.length() <= kHead) return;
  // Runs from the tip to the foot, because setLength and setAngle keep a line's first point: both
  // barbs then start at the tip.
  const QLineF back(shaft.p2(), shaft.p1());
  for (double turn : {25.0, -25.0}) {
    QLineF barb = back;
    barb.setLength(kHead);
    barb.setAngle(back.angle() + turn);
    painter.drawLine(barb);
  }
}

}  // namespace

ResidualExtent ExtentOf(const std::vector<ResidualArrow>& arrows) {
  if (arrows.empty()) return {};
  // Starts from the first point, not from zeros, which would stretch the box to the origin.
  ResidualExtent extent{arrows.front().east, arrows.front().east, arrows.front().north,
                        arrows.front().north};
  for (const ResidualArrow& a : arrows) {
    extent.west = std::min(extent.west, a.east), extent.east = std::max(extent.east, a.east);
    extent.south = std::min(extent.south, a.north), extent.north = std::max(extent.north, a.north);
  }
  return extent;
}

double ResidualArrowFactor(const std::vector<ResidualArrow>& arrows) {
  double largest = 0;
  for (const ResidualArrow& a : arrows) largest = std::max(largest, std::hypot(a.de, a.dn));
  // Keeps the division below from dividing by zero.
  if (!(largest > 0)) return 0;
  const ResidualExtent extent = ExtentOf(arrows);
  const double span = std::max({extent.east - extent.west, extent.north - extent.south, 1.0});
  // With a span of 300 m and a largest residual of 0.025 m, 300 / 5 / 0.025 is 2400, rounded down
  // to 2000: that arrow covers 50 m of the plan.
  return RoundDown(span / 5 / largest);
}

QString ResidualScaleText(double factor) {
  return factor > 0 ? QStringLiteral("残差箭头放大 %1 倍").arg(factor, 0, 'g', 6)
                    : QStringLiteral("残差为零");
}

QColor ResidualColour(const ResidualArrow& arrow) {
  // The mark is tested first, so a suspect point is red even when it is left out.
  return arrow.marked ? QColor(200, 0, 0) : arrow.used ? QColor(0, 90, 200) : QColor(140, 140, 140);
}

void PaintResidualMarker(QPainter& painter, QPointF at, const ResidualArrow& arrow) {
  const QColor colour = ResidualColour(arrow);
  painter.setPen(QPen(colour, 1.5));
  painter.setBrush(arrow.used ? colour : QColor(Qt::white));
  painter.drawEllipse(at, kMarkerRadius, kMarkerRadius);
}

QRectF ResidualMarkerBox(QPointF at) {
  // The extra pixel takes in half the 1.5 pen, 0.75, so the box is 8 by 8.
  constexpr double half = kMarkerRadius + 1;
  return QRectF(at - QPointF(half, half), QSizeF(2 * half, 2 * half));
}

std::vector<QLineF> PaintResidualArrows(QPainter& painter, const std::vector<ResidualArrow>& arrows,
                                        double factor,
                                        const std::function<QPointF(double, double)>& at) {
  std::vector<QLineF> shafts;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  for (const ResidualArrow& a : arrows) {
    const QPointF point = at(a.east, a.north);
    if (factor > 0) {
      // Both ends go through the same mapping, so the arrow follows the drawing's axes, whichever
      // way north points.
      const QLineF shaft(point, at(a.east + a.de * factor, a.north + a.dn * factor));
      painter.setPen(QPen(ResidualColour(a), 1.5));
      PaintArrow(painter, shaft);
      // One shaft for each arrow, in the same order, even where a residual is zero; with factor 0
      // the result stays empty.
      shafts.push_back(shaft);
    }
    PaintResidualMarker(painter, point, a);  // over the arrow's foot
  }
  painter.restore();
  return shafts;
}

}  // namespace pqv
