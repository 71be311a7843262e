#include "app/points_plan_view.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>
#include <functional>

#include "app/points_plan_svg.h"

namespace pqv {
namespace {

constexpr double kFitMargin = 24;                    // pixels around the points when fitted
constexpr double kReach = 8;                         // pixels from a point that still mean it
constexpr int kDragThreshold = 3;                    // pixels the mouse moves before a press pans
constexpr double kWheelStep = 1.25;                  // zoom of one notch of the wheel
constexpr double kMinScale = 1e-6, kMaxScale = 1e5;  // pixels per metre
constexpr int kSettleMilliseconds = 60;              // the mouse at rest: the plan drawn afresh

const QString kPlanTitle = QStringLiteral("点位图");

using PlanPaint = std::function<void(QPainter&)>;

bool WritePng(const QString& path, QSize size, const PlanPaint& paint) {
  constexpr int kZoom = 2;  // sharper than the screen
  QImage image(size * kZoom, QImage::Format_ARGB32_Premultiplied);
  {
    QPainter painter(&image);
    painter.scale(kZoom, kZoom);
    paint(painter);
  }
  return image.save(path, "PNG");
}

// On an A4 page, as large as it fits.
bool WritePdf(const QString& path, QSize size, const PlanPaint& paint) {
  QPdfWriter pdf(path);
  pdf.setTitle(kPlanTitle);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setPageOrientation(size.width() >= size.height() ? QPageLayout::Landscape
                                                       : QPageLayout::Portrait);
  pdf.setResolution(300);
  QPainter painter;
  if (!painter.begin(&pdf)) return false;
  const QRect page = painter.viewport();
  const double zoom =
      std::min(page.width() / double(size.width()), page.height() / double(size.height()));
  painter.scale(zoom, zoom);
  paint(painter);
  return painter.end();
}

}  // namespace

PointsPlanView::PointsPlanView(QWidget* parent) : QWidget(parent), settle_(new QTimer(this)) {
  settle_->setSingleShot(true);
  settle_->setInterval(kSettleMilliseconds);
  connect(settle_, &QTimer::timeout, this, &PointsPlanView::Redraw);
  setMouseTracking(true);
  setMinimumSize(160, 120);
  setAttribute(Qt::WA_OpaquePaintEvent);
  transform_.size = size();
}

void PointsPlanView::SetPlan(std::shared_ptr<const PlanData> plan) {
  plan_ = std::move(plan);
  hovered_.reset();
  hover_text_.clear();
  SetMarkedLine(marked_line_);
  FitIfFollowing();
  Redraw();
}

void PointsPlanView::SetLabels(const PlanLabels& labels) {
  if (labels == labels_) return;
  labels_ = labels;
  Redraw();
}

void PointsPlanView::SetMarkedLine(size_t line) {
  marked_line_ = line;
  marked_ = plan_ && line > 0 ? plan_->PointsOfLine(line) : std::vector<size_t>{};
  update();
}

void PointsPlanView::FitAll() {
  following_ = true;
  FitIfFollowing();
  Redraw();
}

void PointsPlanView::FitIfFollowing() {
  transform_.size = size();
  if (!following_ || !plan_ || plan_->Empty()) return;
  // Beside the legend, not under it.
  const double legend = std::min(PlanPainter::LegendWidth(*plan_), width() / 3.0);
  transform_ = PlanTransform::Fit(plan_->bounds, QSizeF(width() - legend, height()), kFitMargin);
  transform_.size = size();
  transform_.centre_east += legend / 2 / transform_.scale;
}

void PointsPlanView::Redraw() {
  settle_->stop();
  picture_valid_ = false;
  update();
}

void PointsPlanView::Moved() {
  settle_->start();
  update();
}

std::optional<size_t> PointsPlanView::PointAt(QPoint pos) const {
  if (!plan_ || plan_->Empty()) return std::nullopt;
  std::optional<size_t> nearest =
      plan_->Nearest(transform_.EastAt(pos.x()), transform_.NorthAt(pos.y()));
  if (!nearest) return std::nullopt;
  const Point& point = plan_->set.points[*nearest];
  const QPointF at = transform_.ToScreen(point.east, point.north);
  if (std::hypot(at.x() - pos.x(), at.y() - pos.y()) > kReach) return std::nullopt;
  return nearest;
}

void PointsPlanView::PaintPlan(QPainter& painter, const PlanTransform& transform) {
  if (!plan_) {
    painter.fillRect(QRectF(QPointF(0, 0), transform.size), Qt::white);
    return;
  }
  painter_.Paint(painter, *plan_, transform, labels_);
  if (plan_->Empty()) {
    painter.setPen(Qt::darkGray);
    QString text = QStringLiteral("窗口中没有可以画出的点位");
    if (!plan_->no_points.empty()) text += u'\n' + QString::fromStdString(plan_->no_points);
    painter.drawText(QRectF(QPointF(0, 0), transform.size), Qt::AlignCenter | Qt::TextWordWrap,
                     text);
  }
}

void PointsPlanView::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  if (!picture_valid_ || picture_.size() != pixels) {
    if (picture_.size() != pixels) picture_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    picture_.setDevicePixelRatio(ratio);
    QPainter painter(&picture_);
    PaintPlan(painter, transform_);
    picture_transform_ = transform_;
    picture_valid_ = true;
  }
  QPainter painter(this);
  if (picture_transform_.scale == transform_.scale &&
      picture_transform_.centre_east == transform_.centre_east &&
      picture_transform_.centre_north == transform_.centre_north) {
    painter.drawImage(QPoint(0, 0), picture_);
  } else {
    // Moved or zoomed since it was drawn: the picture where its corners are now.
    const PlanTransform& was = picture_transform_;
    const QPointF top_left = transform_.ToScreen(was.EastAt(0), was.NorthAt(0));
    const QPointF bottom_right =
        transform_.ToScreen(was.EastAt(was.size.width()), was.NorthAt(was.size.height()));
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(QRectF(top_left, bottom_right), picture_);
  }
  if (plan_ && !plan_->Empty()) painter_.PaintMarks(painter, *plan_, transform_, marked_, hovered_);
}

void PointsPlanView::resizeEvent(QResizeEvent*) {
  if (following_) {
    FitIfFollowing();
  } else {
    transform_.size = size();
  }
  Redraw();
}

void PointsPlanView::wheelEvent(QWheelEvent* event) {
  const double notches = event->angleDelta().y() / 120.0;
  if (notches == 0) return;
  const QPointF at = event->position();
  // The place under the mouse stays under it.
  const double east = transform_.EastAt(at.x()), north = transform_.NorthAt(at.y());
  const double scale =
      std::clamp(transform_.scale * std::pow(kWheelStep, notches), kMinScale, kMaxScale);
  transform_.scale = scale;
  transform_.centre_east = east - (at.x() - width() / 2.0) / scale;
  transform_.centre_north = north + (at.y() - height() / 2.0) / scale;
  following_ = false;
  Moved();
  event->accept();
}

void PointsPlanView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  press_ = event->position().toPoint();
  last_drag_ = *press_;
  dragging_ = false;
}

void PointsPlanView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (press_ && (event->buttons() & Qt::LeftButton)) {
    if (!dragging_ && (pos - *press_).manhattanLength() < kDragThreshold) return;
    dragging_ = true;
    const QPoint moved = pos - last_drag_;
    last_drag_ = pos;
    transform_.centre_east -= moved.x() / transform_.scale;
    transform_.centre_north += moved.y() / transform_.scale;
    following_ = false;
    Moved();
    return;
  }
  Hover(pos, event->globalPosition().toPoint());
}

void PointsPlanView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !press_) return;
  const bool clicked = !dragging_;
  press_.reset();
  dragging_ = false;
  if (!clicked) return;
  if (std::optional<size_t> point = PointAt(event->position().toPoint())) {
    const Point& p = plan_->set.points[*point];
    emit pointClicked(p.offset, p.line);
  }
}

void PointsPlanView::leaveEvent(QEvent*) {
  if (!hovered_) return;
  hovered_.reset();
  hover_text_.clear();
  QToolTip::hideText();
  update();
}

void PointsPlanView::Hover(QPoint pos, QPoint global) {
  std::optional<size_t> point = PointAt(pos);
  if (point == hovered_) return;
  hovered_ = point;
  hover_text_ = point ? PointDescription(*plan_, *point) : QString();
  if (point) {
    QToolTip::showText(global, hover_text_, this);
  } else {
    QToolTip::hideText();
  }
  update();
}

bool PointsPlanView::Save(const QString& path, QString* error) {
  PlanTransform shown = transform_;
  shown.size = size();
  const auto paint = [&](QPainter& painter) { PaintPlan(painter, shown); };
  const QString suffix = QFileInfo(path).suffix().toLower();
  QString why = QStringLiteral("无法写入文件“%1”。").arg(QFileInfo(path).fileName());
  bool ok = false;
  if (suffix == QStringLiteral("png")) {
    ok = WritePng(path, size(), paint);
  } else if (suffix == QStringLiteral("svg")) {
    ok = WriteSvg(path, size(), kPlanTitle, paint, &why);
  } else if (suffix == QStringLiteral("pdf")) {
    ok = WritePdf(path, size(), paint);
  } else {
    why = QStringLiteral("请以 .png、.svg 或 .pdf 结尾命名点位图文件");
  }
  // The picture on the screen measured its labels with the screen's font.
  Redraw();
  if (!ok) *error = why;
  return ok;
}

}  // namespace pqv
