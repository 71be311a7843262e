/*
 * Shows a plan in a widget, lets the mouse move, zoom, measure and pick in it, and puts the same
 * drawing into files and on paper. The full drawing is kept in picture_ with the transform it was
 * made for; paintEvent copies it and lays marks and measurement on top. Changes of content go
 * through Redraw, which draws afresh, while panning and zooming go through Moved, which stretches
 * the old picture until the mouse rests. following_ says that the view still fits itself to the
 * points; panning, zooming or jumping to a point clears it. Points are held as indices into plan_,
 * so they hold for that plan alone.
 */
#include "app/points_plan_view.h"

#include <QDate>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>
#include <functional>

#include "app/points_plan_svg.h"
#include "core/numbers.h"
#include "points/point_measure.h"

namespace pqv {
namespace {

constexpr double kFitMargin = 24;                    // pixels around the points when fitted
constexpr double kReach = 8;                         // pixels from a point that still mean it
constexpr int kDragThreshold = 3;                    // pixels the mouse moves before a press pans
constexpr double kWheelStep = 1.25;                  // zoom of one notch of the wheel
constexpr double kMinScale = 1e-6, kMaxScale = 1e5;  // pixels per metre
constexpr int kSettleMilliseconds = 60;              // the mouse at rest: the plan drawn afresh

const QString kPlanTitle = QStringLiteral("点位图");
const QMarginsF kPageMargins(10, 10, 10, 10);  // millimetres, on paper and in a PDF
// A page is drawn in units of a screen's pixel (1/96 inch), so that its
// fonts, markers and lines are as large on paper as they look on the screen.
constexpr double kPageUnitsPerInch = 96;
constexpr double kPageHeader = 36;  // the title and the date above the plan

using PlanPaint = std::function<void(QPainter&)>;
using PagePaint = std::function<void(QPainter&, QSizeF)>;

// Draws on a page in page units; the device's own are resolution per inch.
bool PaintOnPage(QPainter& painter, int resolution, const PagePaint& paint) {
  // At 300 dots per inch this is 3.125, so a device 2400 dots wide is 768 units wide for the
  // callback.
  const double zoom = resolution / kPageUnitsPerInch;
  const QRect device = painter.viewport();
  painter.scale(zoom, zoom);
  paint(painter, QSizeF(device.width() / zoom, device.height() / zoom));
  // Ending here, not in the destructor, lets the caller learn whether the painter could be ended;
  // it must not draw with it afterwards.
  return painter.end();
}

// A square view counts as landscape.
QPageLayout::Orientation OrientationFor(QSize size) {
  return size.width() >= size.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

bool WritePng(const QString& path, QSize size, const PlanPaint& paint) {
  constexpr int kZoom = 2;  // sharper than the screen
  QImage image(size * kZoom, QImage::Format_ARGB32_Premultiplied);
  {
    // The inner block ends this painter before the image is saved.
    QPainter painter(&image);
    painter.scale(kZoom, kZoom);
    paint(painter);
  }
  return image.save(path, "PNG");
}

// On an A4 page turned the way the plan is, as large as it fits.
bool WritePdf(const QString& path, QSize size, const PagePaint& paint) {
  QPdfWriter pdf(path);
  pdf.setTitle(kPlanTitle);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setPageOrientation(OrientationFor(size));
  pdf.setPageMargins(kPageMargins, QPageLayout::Millimeter);
  pdf.setResolution(300);
  QPainter painter;
  // Page size, orientation and margins are set before begin, as they must be to count for the
  // first page.
  if (!painter.begin(&pdf)) return false;
  return PaintOnPage(painter, pdf.resolution(), paint);
}

}  // namespace

PointsPlanView::PointsPlanView(QWidget* parent) : QWidget(parent), settle_(new QTimer(this)) {
  settle_->setSingleShot(true);
  settle_->setInterval(kSettleMilliseconds);
  connect(settle_, &QTimer::timeout, this, &PointsPlanView::Redraw);
  // Without tracking, moves would arrive only while a button is held, and neither the hovered
  // point nor the coordinates would follow the mouse.
  setMouseTracking(true);
  setMinimumSize(160, 120);
  // Qt no longer clears the background, so paintEvent has to cover the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  transform_.size = size();
}

void PointsPlanView::SetPlan(std::shared_ptr<const PlanData> plan) {
  plan_ = std::move(plan);
  hovered_.reset();
  hover_text_.clear();
  // The ends of a measurement are points of the plan they were chosen on.
  measure_from_.reset();
  measure_to_.reset();
  // The line outlasts the plan but its point indices do not, so they are looked up again, after
  // plan_ has been replaced.
  SetMarkedLine(marked_line_);
  FitIfFollowing();
  Redraw();
}

void PointsPlanView::SetLabels(const PlanLabels& labels) {
  if (labels == labels_) return;
  labels_ = labels;
  Redraw();
}

void PointsPlanView::SetExtras(const PlanExtras& extras) {
  if (extras == extras_) return;
  // Common points that come are shown whole, wherever the view stood.
  if (extras_.residuals.empty() && !extras.residuals.empty()) following_ = true;
  extras_ = extras;
  FitIfFollowing();  // the legend's room comes or goes
  Redraw();
}

// Keeps the scale and moves the centre, and does so only when the point lies outside the view or
// within kFitMargin of its edge. An index out of range or a point that is not drawn changes
// nothing.
void PointsPlanView::ShowPoint(size_t point) {
  if (!plan_ || point >= plan_->set.points.size()) return;
  const Point& p = plan_->set.points[point];
  if (!PlanData::Drawn(p)) return;
  const QRectF inside = QRectF(rect()).adjusted(kFitMargin, kFitMargin, -kFitMargin, -kFitMargin);
  if (inside.contains(transform_.ToScreen(p.east, p.north))) return;
  transform_.centre_east = p.east;
  transform_.centre_north = p.north;
  following_ = false;
  Redraw();
}

// Switching either way forgets both ends, so a new measurement starts with its first point.
void PointsPlanView::SetMeasuring(bool on) {
  measuring_ = on;
  measure_from_.reset();
  measure_to_.reset();
  setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
  update();
}

void PointsPlanView::SetMarkedLine(size_t line) {
  marked_line_ = line;
  std::vector<size_t> marked = plan_ && line > 0 ? plan_->PointsOfLine(line) : std::vector<size_t>{};
  // The labels make room for the ring where it goes.
  if (marked != marked_) picture_valid_ = false;
  marked_ = std::move(marked);
  update();
}

void PointsPlanView::FitAll() {
  following_ = true;
  FitIfFollowing();
  Redraw();
}

void PointsPlanView::FitIfFollowing() {
  // The size is taken over even when nothing is fitted, because ToScreen and its inverses count
  // from the middle of the view.
  transform_.size = size();
  if (!following_ || !plan_ || !BoundsShown(*plan_, extras_.residuals).any) return;
  transform_ = FittedTransform(size(), extras_);
}

// Needs a plan with bounds to show; the callers check both first, since plan_ is used here without
// a test.
PlanTransform PointsPlanView::FittedTransform(QSizeF size, const PlanExtras& extras) const {
  // Beside the legend, the scale bar and the grid's coordinates, not under them.
  const QRectF free = QRectF(QPointF(0, 0), size).marginsRemoved(PlanPainter::FitRoom(*plan_, extras));
  PlanTransform fitted =
      PlanTransform::Fit(BoundsShown(*plan_, extras.residuals).bounds, free.size(), kFitMargin);
  fitted.size = size;
  // Fit worked in the free area alone, so its centre has to land in the middle of that area, not
  // of the whole view. With a view 800 wide, 200 kept free at the right and 2 pixels per metre,
  // the free middle is x = 300, and the centre moves (400 - 300) / 2 = 50 m east. North has the
  // opposite sign because y grows downwards.
  fitted.centre_east += (size.width() / 2 - free.center().x()) / fitted.scale;
  fitted.centre_north -= (size.height() / 2 - free.center().y()) / fitted.scale;
  return fitted;
}

void PointsPlanView::Redraw() {
  // A pending settle would only draw the same thing a second time.
  settle_->stop();
  picture_valid_ = false;
  update();
}

void PointsPlanView::Moved() {
  // Starting a running timer restarts it, so a steady drag or spin of the wheel causes no full
  // drawing until it pauses. picture_valid_ is left alone, which lets paintEvent go on using the
  // old picture.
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
  // The reach is checked in pixels, so a point is equally easy to hit at any zoom: 8 pixels are 4
  // m at 2 pixels per metre and 16 m at 0.5.
  if (std::hypot(at.x() - pos.x(), at.y() - pos.y()) > kReach) return std::nullopt;
  return nearest;
}

// Paints the screen's picture as well as PNG and SVG files. The message for a plan without points
// is left out while residuals are there to be seen.
void PointsPlanView::PaintPlan(QPainter& painter, const PlanTransform& transform) {
  if (!plan_) {
    painter.fillRect(QRectF(QPointF(0, 0), transform.size), Qt::white);
    return;
  }
  painter_.Paint(painter, *plan_, transform, labels_, extras_, marked_);
  if (plan_->Empty() && extras_.residuals.empty()) {
    painter.setPen(Qt::darkGray);
    QString text = QStringLiteral("窗口中没有可以画出的点位");
    if (!plan_->no_points.empty()) text += u'\n' + QString::fromStdString(plan_->no_points);
    painter.drawText(QRectF(QPointF(0, 0), transform.size), Qt::AlignCenter | Qt::TextWordWrap,
                     text);
  }
}

void PointsPlanView::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF();
  // The picture has the screen's physical pixels: a 400 x 300 widget at ratio 1.5 gets 600 x 450.
  // With the ratio set on the image, painting still works in widget coordinates.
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
  // Exact comparison is right here: picture_transform_ is a plain copy, so the values are equal
  // until something moves the view.
  if (picture_transform_.scale == transform_.scale &&
      picture_transform_.centre_east == transform_.centre_east &&
      picture_transform_.centre_north == transform_.centre_north) {
    painter.drawImage(QPoint(0, 0), picture_);
  } else {
    // Moved or zoomed since it was drawn: the picture where its corners are now.
    const PlanTransform& was = picture_transform_;
    // Zoomed by 1.25 about the middle of a view 400 wide, the old left edge falls at -50 and the
    // right one at 450, so the picture is drawn 500 wide.
    const QPointF top_left = transform_.ToScreen(was.EastAt(0), was.NorthAt(0));
    const QPointF bottom_right =
        transform_.ToScreen(was.EastAt(was.size.width()), was.NorthAt(was.size.height()));
    // After a pan or a zoom out the old picture leaves strips of the view uncovered.
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(QRectF(top_left, bottom_right), picture_);
  }
  // Marks and measurement are not part of picture_, so hovering or measuring needs just an
  // update(). PaintMeasurement relies on this test, as it reads plan_ unchecked.
  if (plan_ && !plan_->Empty()) {
    painter_.PaintMarks(painter, *plan_, transform_, marked_, hovered_);
    PaintMeasurement(painter);
  }
}

// After the first click there is one ring; the second adds its ring, the dashed line and the
// distance.
void PointsPlanView::PaintMeasurement(QPainter& painter) const {
  if (!measure_from_) return;
  const std::vector<Point>& points = plan_->set.points;
  const QPointF from = transform_.ToScreen(points[*measure_from_].east, points[*measure_from_].north);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(200, 0, 160), 2));
  painter.drawEllipse(from, 6, 6);
  if (measure_to_) {
    const QPointF to = transform_.ToScreen(points[*measure_to_].east, points[*measure_to_].north);
    painter.drawEllipse(to, 6, 6);
    painter.setPen(QPen(QColor(200, 0, 160), 2, Qt::DashLine));
    painter.drawLine(from, to);
    const Measurement m = Measure(points[*measure_from_], points[*measure_to_]);
    const QString text = QString::fromStdString(FormatFixed(m.distance, 3)) + QStringLiteral(" m");
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    // The box starts 6 pixels right of the line's middle and ends 4 above it, so it does not cover
    // that spot.
    const QRectF box(QPointF((from + to) / 2) + QPointF(6, -metrics.height() - 6),
                     QSizeF(metrics.horizontalAdvance(text) + 8, metrics.height() + 2));
    painter.setPen(QPen(QColor(200, 0, 160), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    painter.drawText(box, Qt::AlignCenter, text);
  }
  painter.restore();
}

void PointsPlanView::PaintPage(QPainter& painter, QSizeF page) {
  painter.fillRect(QRectF(QPointF(0, 0), page), Qt::white);
  QFont font = painter.font();
  font.setPixelSize(18);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::black);
  // The text gets 28 of the header's 36 units, which leaves a gap of 8 above the plan's frame.
  const QRectF header(0, 0, page.width(), kPageHeader - 8);
  painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, sheet_title_);
  font.setPixelSize(12);
  font.setBold(false);
  painter.setFont(font);
  painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter,
                   QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));

  const QRectF area(0, kPageHeader, page.width(), page.height() - kPageHeader);
  const PlanExtras page_extras{.grid = true, .legend = true, .residuals = extras_.residuals};
  PlanTransform on_page = transform_;
  on_page.size = area.size();
  if (following_ && plan_ && BoundsShown(*plan_, extras_.residuals).any) {
    // All points, as large as the page holds them beside what stands at its edges.
    on_page = FittedTransform(area.size(), page_extras);
  } else {
    // What the view shows, as large as the page holds it.
    on_page.scale *= std::min(area.width() / std::max(1, width()),
                              area.height() / std::max(1, height()));
  }
  painter.save();
  painter.translate(area.topLeft());
  painter.setClipRect(QRectF(QPointF(0, 0), area.size()));
  if (plan_) {
    // No ringed points are passed, since a page carries no caret marks that labels would have to
    // avoid.
    painter_.Paint(painter, *plan_, on_page, labels_, page_extras);
  }
  painter.restore();
  painter.setPen(QPen(QColor(120, 120, 120), 0));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(area);
}

void PointsPlanView::PreparePrinter(QPrinter& printer) {
  printer.setPageMargins(kPageMargins, QPageLayout::Millimeter);
  printer.setDocName(kPlanTitle);
}

bool PointsPlanView::Print(QPrinter& printer) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const bool ok = PaintOnPage(painter, printer.resolution(),
                              [this](QPainter& p, QSizeF page) { PaintPage(p, page); });
  // PaintPage ran the shared painter_ with the page's transform and fonts; drawing the view again
  // brings its state back to the screen's.
  Redraw();
  return ok;
}

void PointsPlanView::resizeEvent(QResizeEvent*) {
  if (following_) {
    FitIfFollowing();
  } else {
    // The centre and scale stay, so the place in the middle remains there and the edges show more
    // or less.
    transform_.size = size();
  }
  Redraw();
}

void PointsPlanView::wheelEvent(QWheelEvent* event) {
  // One notch is 120 units. Finer wheels send parts of it: 60 gives half a notch, a zoom of about
  // 1.12.
  const double notches = event->angleDelta().y() / 120.0;
  if (notches == 0) return;
  const QPointF at = event->position();
  // The place under the mouse stays under it.
  const double east = transform_.EastAt(at.x()), north = transform_.NorthAt(at.y());
  const double scale =
      std::clamp(transform_.scale * std::pow(kWheelStep, notches), kMinScale, kMaxScale);
  transform_.scale = scale;
  // With the mouse 100 pixels right of the middle and the scale going from 2 to 2.5, the place is
  // 50 m east of the old centre and must be 40 m east of the new one, so the centre moves 10 m
  // east. Using the clamped scale keeps the view still once a limit is reached.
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
  emit mouseAt(transform_.EastAt(pos.x()), transform_.NorthAt(pos.y()));
  if (press_ && (event->buttons() & Qt::LeftButton)) {
    // Below the threshold the press may still be a click, and last_drag_ stays at the press, so
    // the first step of a pan includes the distance already covered.
    if (!dragging_ && (pos - *press_).manhattanLength() < kDragThreshold) return;
    dragging_ = true;
    const QPoint moved = pos - last_drag_;
    last_drag_ = pos;
    // The plan follows the hand, so the centre goes the other way: 10 pixels to the right at scale
    // 2 move it 5 m west, and dragging down moves it north.
    transform_.centre_east -= moved.x() / transform_.scale;
    transform_.centre_north += moved.y() / transform_.scale;
    following_ = false;
    Moved();
    return;
  }
  Hover(pos, event->globalPosition().toPoint());
}

void PointsPlanView::mouseReleaseEvent(QMouseEvent* event) {
  // A release counts only if its press was seen here; one that ends a pan selects nothing.
  if (event->button() != Qt::LeftButton || !press_) return;
  const bool clicked = !dragging_;
  press_.reset();
  dragging_ = false;
  if (!clicked) return;
  std::optional<size_t> point = PointAt(event->position().toPoint());
  if (!point) return;
  if (measuring_) {
    // With no start, or with a finished measurement, the click begins a new one; otherwise it sets
    // the end and reports the pair.
    if (!measure_from_ || measure_to_) {
      measure_from_ = point;
      measure_to_.reset();
    } else {
      measure_to_ = point;
      emit measured(*measure_from_, *measure_to_);
    }
    update();
    return;
  }
  const Point& p = plan_->set.points[*point];
  emit pointClicked(p.offset, p.line);
}

void PointsPlanView::leaveEvent(QEvent*) {
  // Sent even when no point was hovered, because mouseAt reports coordinates anywhere on the view.
  emit mouseLeft();
  if (!hovered_) return;
  hovered_.reset();
  hover_text_.clear();
  QToolTip::hideText();
  update();
}

void PointsPlanView::Hover(QPoint pos, QPoint global) {
  std::optional<size_t> point = PointAt(pos);
  // Nothing is done while the mouse stays on the same point or on none, which spares a repaint for
  // each move.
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

// The ending picks the format, in any case of letters. PNG and SVG take the view as it stands,
// while PDF gets the page layout with title, date and grid. *error is written only on failure,
// with the text WriteSvg left in why if it gave a reason of its own.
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
    ok = WritePdf(path, size(), [this](QPainter& p, QSizeF page) { PaintPage(p, page); });
  } else {
    why = SvgAvailable() ? QStringLiteral("请以 .png、.svg 或 .pdf 结尾命名点位图文件")
                         : QStringLiteral("请以 .png 或 .pdf 结尾命名点位图文件");
  }
  // The picture on the screen measured its labels with the screen's font.
  Redraw();
  if (!ok) *error = why;
  return ok;
}

}  // namespace pqv
