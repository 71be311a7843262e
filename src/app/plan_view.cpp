/*
 * Draws survey points as a map in a widget and lets the user zoom, pan, hover and click. SetText
 * parses the text into set_ and rebuilds the findings, their flags and the search index, all of
 * which use the indices of set_.points and so must be renewed together. ToScreen and ToWorld turn
 * metres into pixels and back through one scale and centre, which fitting, the wheel and dragging
 * change. Paint serves both the screen and the saved files, while the mouse handlers find points
 * through the search index.
 */
#include "app/plan_view.h"

#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "core/numbers.h"
#include "core/utf8_text.h"
#include "points/kind_detection.h"

namespace pqv {
namespace {

constexpr double kPickRadius = 6;        // pixels
constexpr double kMargin = 32;           // pixels around the points when fitting
constexpr size_t kMostLabels = 4000;     // a paint draws no more than these
constexpr int kLabelCell = 4;            // pixels: the grid labels claim room in
constexpr size_t kLegendRows = 16;

// Colours a plan on white tells apart.
const QColor kPalette[] = {
    QColor(31, 119, 180), QColor(214, 39, 40),   QColor(44, 160, 44),  QColor(148, 103, 189),
    QColor(255, 127, 14), QColor(140, 86, 75),   QColor(227, 119, 194), QColor(23, 190, 207),
    QColor(188, 189, 34), QColor(127, 127, 127), QColor(0, 0, 128),     QColor(128, 0, 0),
};
constexpr int kPaletteSize = static_cast<int>(std::size(kPalette));

QString FromCp936(const std::string& bytes) { return QString::fromStdString(Cp936ToUtf8(bytes)); }

// Room on the screen that labels claim: a label is drawn only where no other
// label stands yet.
class LabelRoom {
 public:
  // The extra cell covers the remainder at the right and bottom edges: a width of 402 gives 402 /
  // 4 + 1 = 101 columns, and x = 401 falls in column 100.
  explicit LabelRoom(QSize size)
      : columns_(size.width() / kLabelCell + 1), rows_(size.height() / kLabelCell + 1),
        taken_(static_cast<size_t>(columns_ * rows_), false) {}

  // Whether nothing claimed the rectangle yet; Claim takes it too.
  bool Free(const QRectF& rect) const { return Visit(rect, false); }
  // The whole rectangle is tested before any cell is marked, so a refused label leaves no cells
  // taken.
  bool Claim(const QRectF& rect) { return Free(rect) && Visit(rect, true); }

 private:
  // Turns the rectangle into the cells it touches, cut to the grid, and either marks them or stops
  // at the first taken one. From x = 10 to 21 it covers columns 2 to 5. A range left empty by the
  // cut, far off the screen, counts as not free.
  bool Visit(const QRectF& rect, bool take) const {
    int left = std::max(0, static_cast<int>(rect.left()) / kLabelCell);
    int right = std::min(columns_ - 1, static_cast<int>(rect.right()) / kLabelCell);
    int top = std::max(0, static_cast<int>(rect.top()) / kLabelCell);
    int bottom = std::min(rows_ - 1, static_cast<int>(rect.bottom()) / kLabelCell);
    if (left > right || top > bottom) return false;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        // vector<bool> hands out a proxy here, so writing to cell changes taken_; a plain bool
        // would lose the mark.
        auto cell = taken_[static_cast<size_t>(y * columns_ + x)];
        if (take) {
          cell = true;
        } else if (cell) {
          return false;
        }
      }
    }
    return true;
  }

  // These stand before taken_ because members are initialized in declaration order and its size is
  // computed from them.
  int columns_, rows_;
  // Mutable because Claim marks cells through the const Visit that it shares with Free.
  mutable std::vector<bool> taken_;
};

}  // namespace

PlanView::PlanView(QWidget* parent) : QWidget(parent) {
  // Without tracking, Qt sends move events only while a button is held, and hovering would show
  // nothing.
  setMouseTracking(true);
  setMinimumSize(200, 150);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::white);
  setPalette(colours);
}

PlanView::~PlanView() = default;

// Takes effect at the next SetText; the points already read stay as they are. An empty kind
// returns to detection.
void PlanView::SetKind(std::optional<PointKind> kind) { chosen_kind_ = kind; }

// A chosen kind is used without asking detection; otherwise the first kind that fits is taken, and
// if none fits the set becomes empty. The steps after the reading run in either case, so nothing
// derived from the former text remains in the findings or the index.
void PlanView::SetText(std::string_view text) {
  std::optional<PointKind> kind = chosen_kind_;
  KindVerdict verdict{PointKind::kOrtiq, 0, {}};
  if (!kind) {
    KindDetection detection = DetectPointKind(text);
    if (!detection.fits.empty()) {
      verdict = detection.fits.front();
      kind = verdict.kind;
    }
  }
  if (kind) {
    set_ = ReadPoints(text, *kind);
    // Judged from the points just read, so it has to follow ReadPoints. A detected kind already
    // brought its verdict along.
    if (chosen_kind_) verdict = JudgePointKind(set_);
    kind_text_ = QString::fromUtf8(PointKindName(*kind)) + ": " +
                 QString::fromStdString(set_.points.empty() ? set_.no_points : verdict.why);
  } else {
    set_ = PointSet{};
    kind_text_ = QString::fromUtf8("no points");
  }
  findings_ = CheckSurvey(set_);
  // Findings name their points by index into set_.points; the flags are sized for the new set
  // first, and Paint then looks up each point directly.
  in_finding_.assign(set_.points.size(), false);
  for (const Finding& finding : findings_) {
    for (size_t index : finding.points) in_finding_[index] = true;
  }
  for (const Point& point : set_.points) {
    // The map is not cleared between texts and try_emplace leaves known codes alone, so a code
    // keeps its colour while text arrives. The size is taken before the insertion: the first code
    // gets 0, the twelfth 11, and the thirteenth shares 0 again.
    code_colours_.try_emplace(point.code, static_cast<int>(code_colours_.size()) % kPaletteSize);
  }
  std::vector<PlanePoint> plane;
  plane.reserve(set_.points.size());
  // The order of set_.points is kept, so an index returned by Nearest is valid there too.
  for (const Point& point : set_.points) plane.push_back({point.east, point.north});
  index_ = std::make_unique<PlaneIndex>(std::move(plane));
  // The old index could name a different point in the new set, or none.
  hovered_.reset();
  if (!user_moved_) FitAll();
  update();
  emit pointsChanged();
}

void PlanView::SetCurrentLine(size_t line) {
  if (line != current_line_) {
    current_line_ = line;
    update();
  }
}

void PlanView::SetLabels(const PlanLabels& labels) {
  labels_ = labels;
  update();
}

// Takes the smaller of the two scales so that both extents fit. A 20 x 20 m grid in a 400 x 300
// widget has 336 x 236 pixels of room, giving min(16.8, 11.8) = 11.8 pixels per metre; the
// northernmost row then lies at y = 150 - 10 * 11.8 = 32, exactly the margin.
void PlanView::FitAll() {
  if (set_.points.empty()) {
    scale_ = 1;
    centre_east_ = centre_north_ = 0;
    update();
    return;
  }
  auto [min_east, max_east] = std::minmax_element(
      set_.points.begin(), set_.points.end(),
      [](const Point& a, const Point& b) { return a.east < b.east; });
  auto [min_north, max_north] = std::minmax_element(
      set_.points.begin(), set_.points.end(),
      [](const Point& a, const Point& b) { return a.north < b.north; });
  // A single point, or points in one line, have no extent in some direction; the floor of a
  // millimetre prevents a division by zero.
  double width = std::max(max_east->east - min_east->east, 1e-3);
  double height = std::max(max_north->north - min_north->north, 1e-3);
  double room_x = std::max(1.0, this->width() - 2 * kMargin);
  double room_y = std::max(1.0, this->height() - 2 * kMargin);
  scale_ = std::min(room_x / width, room_y / height);
  centre_east_ = (min_east->east + max_east->east) / 2;
  centre_north_ = (min_north->north + max_north->north) / 2;
  // Automatic fitting on new text and on resizing starts again from here.
  user_moved_ = false;
  update();
}

// Screen y grows downwards and north upwards, hence the subtraction in the second coordinate.
QPointF PlanView::ToScreen(double east, double north, QSize size) const {
  return {(east - centre_east_) * scale_ + size.width() / 2.0,
          size.height() / 2.0 - (north - centre_north_) * scale_};
}

// The inverse of ToScreen for the widget's own size. It divides by scale_, which FitAll and
// wheelEvent keep above zero.
QPointF PlanView::ToWorld(QPointF screen) const {
  return {(screen.x() - width() / 2.0) / scale_ + centre_east_,
          (height() / 2.0 - screen.y()) / scale_ + centre_north_};
}

QPointF PlanView::ScreenOf(const Point& point) const {
  return ToScreen(point.east, point.north, size());
}

// One scale serves both axes, so the point nearest in metres is also nearest on the screen. Only
// the limit is in pixels: at 11.8 pixels per metre, 6 pixels reach about 0.51 m.
std::optional<size_t> PlanView::PointAt(QPointF place) const {
  if (!index_ || set_.points.empty()) return std::nullopt;
  QPointF world = ToWorld(place);
  Neighbour nearest = index_->Nearest({world.x(), world.y()});
  if (nearest.index >= set_.points.size() || nearest.distance * scale_ > kPickRadius) {
    return std::nullopt;
  }
  return nearest.index;
}

// The result is a valid index into kPalette even for an unknown code, which gets 0.
int PlanView::CodeColour(const std::string& code) const {
  auto found = code_colours_.find(code);
  return found == code_colours_.end() ? 0 : found->second;
}

QString PlanView::Describe(const Point& point) const {
  QString text = FromCp936(point.name);
  if (!point.code.empty()) text += "  " + FromCp936(point.code);
  text += QString::fromUtf8("\nE %1  N %2").arg(QString::fromStdString(FormatFixed(point.east, 3)),
                                              QString::fromStdString(FormatFixed(point.north, 3)));
  if (point.height) text += "  H " + QString::fromStdString(FormatFixed(*point.height, 3));
  std::string_view role = PointRoleName(point.role);
  if (!role.empty()) text += "\n" + QString::fromUtf8(role.data(), static_cast<int>(role.size()));
  text += QString::fromUtf8("\nline %1").arg(point.line);
  return text;
}

// Works in layers, each covering the one before: rays, points, symbols, rings, labels and last the
// legend. The screen places are computed once and reused by all the layers that draw points.
void PlanView::Paint(QPainter& painter, QSize size) const {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  painter.setRenderHint(QPainter::Antialiasing, set_.points.size() < 20000);
  // Points up to 6 pixels outside the edge still count, since part of their mark may reach into
  // the picture.
  const QRectF visible(-kPickRadius, -kPickRadius, size.width() + 2 * kPickRadius,
                       size.height() + 2 * kPickRadius);
  std::vector<QPointF> screen(set_.points.size());
  for (size_t i = 0; i < set_.points.size(); ++i) {
    screen[i] = ToScreen(set_.points[i].east, set_.points[i].north, size);
  }

  // Rays from each station to what it observed.
  QVector<QLineF> rays;
  for (size_t i = 0; i < set_.points.size(); ++i) {
    const Point& point = set_.points[i];
    // One visible end is enough, so a visible point keeps its ray when its station is off the
    // screen.
    if (point.station && (visible.contains(screen[i]) || visible.contains(screen[*point.station]))) {
      rays.push_back(QLineF(screen[*point.station], screen[i]));
    }
  }
  painter.setPen(QPen(QColor(170, 170, 170), 0));
  painter.drawLines(rays);

  // The points, a batch per colour.
  std::vector<QVector<QPointF>> by_colour(kPaletteSize);
  for (size_t i = 0; i < set_.points.size(); ++i) {
    // Stations are left out here because they get a triangle instead of a dot.
    if (!visible.contains(screen[i]) || set_.points[i].role == PointRole::kStation) continue;
    by_colour[static_cast<size_t>(CodeColour(set_.points[i].code))].push_back(screen[i]);
  }
  for (int c = 0; c < kPaletteSize; ++c) {
    painter.setPen(QPen(kPalette[c], 4, Qt::SolidLine, Qt::SquareCap));
    painter.drawPoints(by_colour[static_cast<size_t>(c)].data(),
                       static_cast<int>(by_colour[static_cast<size_t>(c)].size()));
  }
  // Stations as triangles, control points boxed.
  for (size_t i = 0; i < set_.points.size(); ++i) {
    const Point& point = set_.points[i];
    if (!visible.contains(screen[i])) continue;
    if (point.role == PointRole::kStation) {
      QPolygonF triangle({screen[i] + QPointF(0, -7), screen[i] + QPointF(6, 5),
                          screen[i] + QPointF(-6, 5)});
      painter.setPen(QPen(kPalette[CodeColour(point.code)], 2));
      painter.setBrush(Qt::NoBrush);
      painter.drawPolygon(triangle);
    } else if (point.role == PointRole::kControl) {
      painter.setPen(QPen(kPalette[CodeColour(point.code)], 1.5));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(QRectF(screen[i] - QPointF(5, 5), QSizeF(10, 10)));
    }
  }
  // Findings in red, the cursor's line in orange, the hovered point in black.
  painter.setBrush(Qt::NoBrush);
  // The rings have radii of 9, 12 and, for the hovered point, 6, so a point with all three marks
  // shows them inside one another.
  for (size_t i = 0; i < set_.points.size(); ++i) {
    if (!visible.contains(screen[i])) continue;
    if (in_finding_[i]) {
      painter.setPen(QPen(QColor(220, 0, 0), 2));
      painter.drawEllipse(screen[i], 9, 9);
    }
    // Lines count from 1, so 0 stands for no current line.
    if (current_line_ != 0 && set_.points[i].line == current_line_) {
      painter.setPen(QPen(QColor(255, 140, 0), 3));
      painter.drawEllipse(screen[i], 12, 12);
    }
  }
  if (hovered_ && *hovered_ < screen.size()) {
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawEllipse(screen[*hovered_], 6, 6);
  }

  // Labels where there is room, nearest to the centre of the plan first.
  labels_drawn_ = 0;
  if (labels_.name || labels_.code || labels_.height) {
    std::vector<size_t> order;
    for (size_t i = 0; i < screen.size(); ++i) {
      if (visible.contains(screen[i])) order.push_back(i);
    }
    // The labels nearest the middle first, at most a few times as many as
    // can be drawn.
    const QPointF middle(size.width() / 2.0, size.height() / 2.0);
    // Indexed by point, not by position in order, because the comparison receives point indices.
    // Squared distances sort like true ones and need no root.
    std::vector<double> away(screen.size());
    for (size_t i : order) {
      QPointF d = screen[i] - middle;
      away[i] = QPointF::dotProduct(d, d);
    }
    auto nearer = [&](size_t a, size_t b) { return away[a] < away[b]; };
    const size_t candidates = std::min(order.size(), kMostLabels * 2);
    auto cut = order.begin() + static_cast<std::ptrdiff_t>(candidates);
    // Brings the nearest 8000 to the front so that only they need sorting: of 100,000 visible
    // points, 92,000 are dropped unsorted. With 8000 or fewer, cut is the end and the sort takes
    // them all.
    std::nth_element(order.begin(), cut, order.end(), nearer);
    std::sort(order.begin(), cut, nearer);
    order.resize(candidates);
    LabelRoom room(size);
    const QRectF inside(0, 0, size.width(), size.height());
    const QFontMetricsF metrics(painter.font());
    painter.setPen(Qt::black);
    for (size_t i : order) {
      if (labels_drawn_ >= kMostLabels) break;
      const Point& point = set_.points[i];
      // Where even a short label finds no room, the text is not made at all:
      // in a crowd most points are passed over here, cheaply.
      const QPointF at = screen[i];
      const double line = metrics.height();
      // Four squares, one text line high, at the corners where the loop below would put the label.
      // They are only tested, so a point passed over takes no room.
      if (!room.Free(QRectF(at + QPointF(6, -line - 2), QSizeF(line, line))) &&
          !room.Free(QRectF(at + QPointF(6, 2), QSizeF(line, line))) &&
          !room.Free(QRectF(at + QPointF(-6 - line, -line - 2), QSizeF(line, line))) &&
          !room.Free(QRectF(at + QPointF(-6 - line, 2), QSizeF(line, line)))) {
        continue;
      }
      QStringList parts;
      if (labels_.name) parts << FromCp936(point.name);
      if (labels_.code && !point.code.empty()) parts << FromCp936(point.code);
      if (labels_.height && point.height) parts << QString::fromStdString(FormatFixed(*point.height, 3));
      QString text = parts.join(' ');
      if (text.isEmpty()) continue;
      // Right of the point, above or below it, else left of it.
      const QRectF bounds = metrics.boundingRect(text);
      const double w = bounds.width(), h = bounds.height();
      for (QPointF top_left : {at + QPointF(6, -h - 2), at + QPointF(6, 2), at + QPointF(-6 - w, -h - 2),
                               at + QPointF(-6 - w, 2)}) {
        QRectF rect(top_left, QSizeF(w, h));
        // The edge test comes first because a successful Claim marks its cells; a label cut off by
        // the edge would otherwise block room without being drawn.
        if (!inside.contains(rect) || !room.Claim(rect)) continue;
        // drawText takes the left end of the baseline, which is placed one descent above the
        // bottom of the rectangle.
        painter.drawText(rect.bottomLeft() - QPointF(0, metrics.descent()), text);
        ++labels_drawn_;
        break;
      }
    }
  }
  PaintLegend(painter);
}

void PlanView::PaintLegend(QPainter& painter) const {
  if (code_colours_.empty()) return;
  std::vector<std::pair<int, const std::string*>> codes;
  for (const auto& [code, colour] : code_colours_) codes.emplace_back(colour, &code);
  // Sorting by palette index gives the order of first appearance for up to 12 codes; beyond that,
  // codes sharing a colour stand together.
  std::sort(codes.begin(), codes.end());
  const QFontMetricsF metrics(painter.font());
  const double row = metrics.height() + 2;
  size_t rows = std::min(codes.size(), kLegendRows);
  double width = 0;
  for (size_t i = 0; i < rows; ++i) {
    width = std::max(width, metrics.horizontalAdvance(codes[i].second->empty()
                                                          ? QString::fromUtf8("(无编码)")
                                                          : FromCp936(*codes[i].second)));
  }
  const bool more = codes.size() > rows;
  // The width leaves 24 pixels for the colour swatch and 10 at the right. With 20 codes the box is
  // 17 rows high: 16 codes and a last row reading "… 4".
  QRectF box(8, 8, width + 34, row * static_cast<double>(rows + (more ? 1 : 0)) + 8);
  painter.setPen(QPen(QColor(200, 200, 200), 1));
  painter.setBrush(QColor(255, 255, 255, 230));
  painter.drawRect(box);
  for (size_t i = 0; i < rows; ++i) {
    double y = box.top() + 4 + row * static_cast<double>(i);
    painter.fillRect(QRectF(box.left() + 6, y + row / 2 - 4, 12, 8), kPalette[codes[i].first]);
    painter.setPen(Qt::black);
    QString name = codes[i].second->empty() ? QString::fromUtf8("(无编码)") : FromCp936(*codes[i].second);
    painter.drawText(QPointF(box.left() + 24, y + metrics.ascent()), name);
  }
  if (more) {
    painter.drawText(QPointF(box.left() + 24, box.top() + 4 + row * static_cast<double>(rows) +
                                                  metrics.ascent()),
                     QString::fromUtf8("… %1").arg(codes.size() - rows));
  }
}

void PlanView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Paint(painter, size());
}

void PlanView::resizeEvent(QResizeEvent*) {
  // After a zoom or a drag, resizing keeps the scale and the place at the middle of the widget.
  if (!user_moved_) FitAll();
}

void PlanView::wheelEvent(QWheelEvent* event) {
  const QPointF at = event->position();
  const QPointF before = ToWorld(at);
  // A wheel step of 120 scales by 1.0015^120, about 1.2, and a step back undoes it because the
  // exponent changes sign.
  double factor = std::pow(1.0015, event->angleDelta().y());
  scale_ = std::clamp(scale_ * factor, 1e-6, 1e6);
  // The place under the cursor stays under it.
  const QPointF after = ToWorld(at);
  // Measured with the clamped scale, so turning the wheel further at a limit does not shift the
  // plan.
  centre_east_ += before.x() - after.x();
  centre_north_ += before.y() - after.y();
  user_moved_ = true;
  update();
  event->accept();
}

void PlanView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  press_ = event->position();
  last_drag_ = event->position();
  dragging_ = false;
}

void PlanView::mouseMoveEvent(QMouseEvent* event) {
  if (press_ && (event->buttons() & Qt::LeftButton)) {
    QPointF moved = event->position() - *press_;
    // Up to 3 pixels of movement still count as a click, so an unsteady hand does not pan.
    if (!dragging_ && std::hypot(moved.x(), moved.y()) > 3) dragging_ = true;
    if (dragging_) {
      // last_drag_ is still the press position at the first step, so the pixels spent reaching the
      // threshold are not lost. Moving from (200, 150) to (230, 170) shifts the plan by the full
      // 30 and 20 pixels.
      QPointF step = event->position() - last_drag_;
      centre_east_ -= step.x() / scale_;
      centre_north_ += step.y() / scale_;
      last_drag_ = event->position();
      user_moved_ = true;
      update();
    }
    // While the button is held, hovering and its tooltip stay as they were.
    return;
  }
  std::optional<size_t> at = PointAt(event->position());
  if (at != hovered_) {
    hovered_ = at;
    update();
  }
  if (at) {
    QToolTip::showText(event->globalPosition().toPoint(), Describe(set_.points[*at]), this);
  } else {
    QToolTip::hideText();
  }
}

void PlanView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !press_) return;
  bool was_drag = dragging_;
  // The press is cleared before the signal goes out, so a slot that runs at once finds no click in
  // progress.
  press_.reset();
  dragging_ = false;
  if (was_drag) return;
  if (std::optional<size_t> at = PointAt(event->position())) {
    emit pointClicked(set_.points[*at].offset);
  }
}

void PlanView::leaveEvent(QEvent*) {
  // No move event follows once the mouse has left, so the ring would otherwise stay.
  if (hovered_) {
    hovered_.reset();
    update();
  }
}

// Chooses the format by the ending and draws at the widget's size with Paint, so the current zoom
// and marks go into the file. error must not be null; it is written only on failure. A failed
// write in any of the three formats falls through to the message at the end.
bool PlanView::SaveTo(const QString& path, QString* error) const {
  const QString suffix = QFileInfo(path).suffix().toLower();
  const QSize plan = size();
  if (suffix == "png") {
    QImage image(plan, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      Paint(painter, plan);
    }
    if (image.save(path, "PNG")) return true;
  } else if (suffix == "svg") {
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(plan);
    svg.setViewBox(QRect(QPoint(0, 0), plan));
    svg.setTitle(QString::fromUtf8("点位图"));
    QPainter painter;
    if (painter.begin(&svg)) {
      Paint(painter, plan);
      if (painter.end()) return true;
    }
  } else if (suffix == "pdf") {
    QPdfWriter pdf(path);
    // At 96 dots per inch a pixel is 0.75 point, so a plan 400 pixels wide becomes a page of 300
    // points, and Paint's pixel coordinates fill it unchanged.
    pdf.setPageSize(QPageSize(QSizeF(plan.width() * 0.75, plan.height() * 0.75), QPageSize::Point));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(96);
    QPainter painter;
    if (painter.begin(&pdf)) {
      Paint(painter, plan);
      if (painter.end()) return true;
    }
  } else {
    *error = QString::fromUtf8("图像须存为 .png、.svg 或 .pdf 文件");
    return false;
  }
  *error = QString::fromUtf8("无法写入文件“%1”").arg(path);
  return false;
}

}  // namespace pqv
