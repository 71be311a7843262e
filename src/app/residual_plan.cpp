/*
 * Fits the common points into the widget and paints them with the shared arrow code. SetArrows
 * replaces the points and asks for a repaint; paintEvent works out extent, scale and factor
 * afresh, so resizing needs no extra step.
 */
#include "app/residual_plan.h"

#include <QPainter>
#include <algorithm>

namespace pqv {
namespace {

constexpr int kMargin = 24;  // pixels around the points, for their names

}  // namespace

ResidualPlan::ResidualPlan(QWidget* parent) : QWidget(parent) {
  setMinimumSize(240, 200);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  // The automatic background fill uses this palette colour.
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
  const ResidualExtent extent = ExtentOf(arrows_);
  // At least 1 m each way, so a single point or a straight row does not divide by zero.
  const double width = std::max(extent.east - extent.west, 1.0);
  const double height = std::max(extent.north - extent.south, 1.0);
  // The tighter direction sets the scale for both. At 240 by 200 pixels, 192 by 152 are free;
  // points 100 m by 50 m get min(1.92, 3.04) = 1.92, and top becomes 24 + (152 - 96) / 2 = 52.
  const double pixels = std::min((this->width() - 2 * kMargin) / width, (this->height() - 2 * kMargin) / height);
  const double left = kMargin + ((this->width() - 2 * kMargin) - width * pixels) / 2;
  const double top = kMargin + ((this->height() - 2 * kMargin) - height * pixels) / 2;
  // North is subtracted because pixels count downwards.
  auto at = [&](double e, double n) { return QPointF(left + (e - extent.west) * pixels, top + (extent.north - n) * pixels); };
  const double factor = ResidualArrowFactor(arrows_);
  PaintResidualArrows(painter, arrows_, factor, at);
  painter.setPen(Qt::black);
  for (const ResidualArrow& a : arrows_) painter.drawText(at(a.east, a.north) + QPointF(5, -5), a.name);
  painter.setPen(Qt::darkGray);
  painter.drawText(rect().adjusted(6, 4, -6, -4), Qt::AlignRight | Qt::AlignBottom, ResidualScaleText(factor));
}

}  // namespace pqv
