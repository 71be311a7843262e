#include "app/residual_plan.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace pqv {
namespace {

constexpr int kMargin = 24;  // pixels around the points, for their names

// A round number of the form 1, 2 or 5 times a power of ten, at most value.
double RoundDown(double value) {
  const double power = std::pow(10.0, std::floor(std::log10(value)));
  for (double step : {5.0, 2.0, 1.0}) {
    if (step * power <= value) return step * power;
  }
  return power;
}

}  // namespace

ResidualPlan::ResidualPlan(QWidget* parent) : QWidget(parent) {
  setMinimumSize(240, 200);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
}

void ResidualPlan::SetArrows(std::vector<ResidualArrow> arrows) {
  arrows_ = std::move(arrows);
  update();
}

void ResidualPlan::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (arrows_.empty()) {
    painter.setPen(Qt::gray);
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("求得转换参数后, 这里显示共同点和残差"));
    return;
  }
  double west = arrows_.front().east, east = west, south = arrows_.front().north, north = south;
  double largest = 0;
  for (const ResidualArrow& a : arrows_) {
    west = std::min(west, a.east), east = std::max(east, a.east);
    south = std::min(south, a.north), north = std::max(north, a.north);
    largest = std::max(largest, std::hypot(a.de, a.dn));
  }
  const double width = std::max(east - west, 1.0), height = std::max(north - south, 1.0);
  const double pixels = std::min((this->width() - 2 * kMargin) / width, (this->height() - 2 * kMargin) / height);
  const double left = kMargin + ((this->width() - 2 * kMargin) - width * pixels) / 2;
  const double top = kMargin + ((this->height() - 2 * kMargin) - height * pixels) / 2;
  auto at = [&](double e, double n) { return QPointF(left + (e - west) * pixels, top + (north - n) * pixels); };
  // The largest residual a fifth of the site's extent.
  const double metres_per_arrow = largest > 0 ? std::max(width, height) / 5 / largest : 0;
  arrow_scale_ = metres_per_arrow > 0 ? RoundDown(metres_per_arrow) : 0;

  for (const ResidualArrow& a : arrows_) {
    const QPointF point = at(a.east, a.north);
    const QColor colour = a.marked ? QColor(200, 0, 0) : a.used ? QColor(0, 90, 200) : QColor(140, 140, 140);
    painter.setPen(QPen(colour, 1.5));
    painter.setBrush(colour);
    painter.drawEllipse(point, 3, 3);
    painter.setPen(Qt::black);
    painter.drawText(point + QPointF(5, -5), a.name);
    if (arrow_scale_ <= 0) continue;
    const QPointF tip = at(a.east + a.de * arrow_scale_, a.north + a.dn * arrow_scale_);
    painter.setPen(QPen(colour, 1.5));
    painter.drawLine(point, tip);
    const QLineF shaft(tip, point);
    if (shaft.length() > 6) {
      for (double turn : {25.0, -25.0}) {
        QLineF head = shaft;
        head.setLength(6);
        head.setAngle(shaft.angle() + turn);
        painter.drawLine(head);
      }
    }
  }
  painter.setPen(Qt::darkGray);
  const QString scale = arrow_scale_ > 0 ? QStringLiteral("残差箭头放大 %1 倍").arg(arrow_scale_, 0, 'g', 6)
                                         : QStringLiteral("残差为零");
  painter.drawText(rect().adjusted(6, 4, -6, -4), Qt::AlignRight | Qt::AlignBottom, scale);
}

}  // namespace pqv
