/*
 * Draws a plan of measured points in layers: grid, rays, code lines, points, findings and residual
 * arrows, then labels, and on top the legend, north arrow and scales. Paint first turns all points
 * into screen positions, kept in screen_ and visible_, and most layer methods read these, so they
 * work only from within Paint. The boxes of what will lie on top are gathered in kept_clear_
 * before the layers are drawn, and grid coordinates and labels keep out of them. PaintMarks stands
 * apart: it works out its own positions and changes no state.
 */
#include "app/points_plan_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/byte_text_edit.h"
#include "core/cp936_text.h"
#include "core/numbers.h"
#include "linework/aci_colour.h"

namespace pqv {
namespace {

// An odd whole number: kMarker / 2 is 2 in integer arithmetic, so the square reaches two pixels to
// each side of its middle pixel.
constexpr int kMarker = 5;      // pixels across a measured point
constexpr double kStation = 6;  // half the width of a station's triangle
constexpr double kRing = 8;     // radius of a finding's ring
constexpr int kLabelPixels = 11;
constexpr int kLegendPixels = 12;
constexpr size_t kLegendCodes = 12;  // the rest are counted in one line
constexpr double kLegendMargin = 8;  // between the legend and the edges
constexpr double kLabelGap = 2;      // between a marker and its label

const QColor kBackground(255, 255, 255);
const QColor kRayColour(170, 190, 215);
const QColor kFindingColour(220, 30, 30);
const QColor kCursorColour(255, 140, 0);
const QColor kHoverColour(0, 90, 230);
const QColor kGridColour(215, 215, 215);
const QColor kGridTextColour(90, 90, 90);
constexpr double kGridPixels = 120;  // about this far between grid lines

// Sized in pixels, not points, because the boxes and gaps around the texts are given in pixels
// too.
QFont PixelFont(int pixels, bool bold = false) {
  QFont font;
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QString Shown(const std::string& bytes) { return ToQString(Cp936ToDisplay(bytes)); }
QString Metres(double value) { return QString::fromStdString(FormatFixed(value, 3)); }

// The pixels that the labels drawn so far cover, a bit each, so that a place
// is tested in a few word operations a row however many labels stand near.
// Boxes are taken to whole pixels outwards: labels that do not share a
// pixel do not overlap.
class LabelMask {
 public:
  // Each row is padded to whole 64-bit words: a view 130 pixels wide takes (130 + 63) / 64 = 3
  // words a row. An empty view still gets one pixel, so that bits_ is not empty.
  explicit LabelMask(const QSizeF& size)
      : width_(std::max(1, static_cast<int>(std::ceil(size.width())))),
        height_(std::max(1, static_cast<int>(std::ceil(size.height())))),
        words_((width_ + 63) / 64),
        bits_(static_cast<size_t>(words_) * static_cast<size_t>(height_), 0) {}

  // Stops at the first word that shares a bit with the box. A box wholly outside the view covers
  // no word and counts as free, so callers must also test that the view contains it.
  bool Free(const QRectF& box) const {
    return Walk(box, [](std::uint64_t& word, std::uint64_t mask) { return (word & mask) == 0; });
  }
  void Add(const QRectF& box) {
    Walk(box, [](std::uint64_t& word, std::uint64_t mask) {
      word |= mask;
      return true;
    });
  }

 private:
  // Calls f on every word the box covers, with the bits it covers there,
  // while f says go on. Parts of the box beyond the view cover nothing.
  template <typename F>
  bool Walk(const QRectF& box, F f) const {
    // Left and top are included, right and bottom are not: a box from 3.2 to 6.1 takes pixels 3 to
    // 6, with right = 7.
    const int left = std::max(0, static_cast<int>(std::floor(box.left())));
    const int right = std::min(width_, static_cast<int>(std::ceil(box.right())));
    const int top = std::max(0, static_cast<int>(std::floor(box.top())));
    const int bottom = std::min(height_, static_cast<int>(std::ceil(box.bottom())));
    for (int y = top; y < bottom; ++y) {
      std::uint64_t* row = &bits_[static_cast<size_t>(y) * static_cast<size_t>(words_)];
      for (int x = left; x < right;) {
        const int bit = x % 64;
        const int count = std::min(64 - bit, right - x);
        // For pixels 60 to 69 the first round marks the 4 top bits of word 0, the second the 6 low
        // bits of word 1. A full word is a case of its own, since shifting a 64-bit value by 64 is
        // undefined.
        const std::uint64_t mask = (count == 64 ? ~0ULL : ((1ULL << count) - 1)) << bit;
        if (!f(row[x / 64], mask)) return false;
        x += count;
      }
    }
    return true;
  }

  // These stand before bits_ because members are initialised in the order of declaration, and the
  // size of bits_ is computed from words_ and height_.
  int width_, height_, words_;
  // Mutable because Free and Add share the const Walk, which hands out writable words; Free only
  // reads them.
  mutable std::vector<std::uint64_t> bits_;
};

// A length of 1, 2 or 5 times a power of ten near the wanted one.
double RoundLength(double wanted) {
  // The largest power of ten not above wanted, which must be positive. The first step of at least
  // three quarters of wanted is taken: for 60 the power is 10 and the limit 45, giving 50.
  const double power = std::pow(10.0, std::floor(std::log10(wanted)));
  for (double step : {1.0, 2.0, 5.0}) {
    if (step * power >= wanted * 0.75) return step * power;
  }
  // Reached when even 5 times the power is too short: for 80 the limit is 60, 50 fails, and the
  // result is 100.
  return 10 * power;
}

}  // namespace

namespace {

// The legend's rows and measures, worked out without drawing, so that room can be kept for it
// before it is painted. The order of the rows matters: PaintLegend takes the first codes rows as
// code indices.
struct Legend {
  QStringList rows;
  size_t codes = 0;  // the first rows: one code each
  // The row's index in rows, with one arrow of that sort to draw its marker from.
  std::vector<std::pair<qsizetype, ResidualArrow>> residual_rows;  // the common points' markers
  double line = 0, swatch = 0, text_width = 0;
  // Across, the 16 is 6 before the swatch, 6 between swatch and text and 4 after the text; down,
  // the 8 is 4 above and 4 below the rows. PaintLegend places its parts by the same numbers.
  QSizeF Size() const {
    return {text_width + swatch + 16, line * static_cast<double>(rows.size()) + 8};
  }
};

// Paint, LegendRoom and PaintLegend all call this, so the room kept for the legend and the legend
// drawn agree as long as they pass the same data and extras.
Legend LegendOf(const PlanData& data, const PlanExtras& extras) {
  const QFontMetricsF metrics(PixelFont(kLegendPixels));
  Legend legend;
  legend.line = metrics.height() + 2;
  legend.swatch = metrics.height() * 0.7;
  legend.codes = std::min(data.codes.size(), kLegendCodes);
  for (size_t c = 0; c < legend.codes; ++c) {
    const CodeKind kind = data.codes[c].kind;
    const QString drawn = kind == CodeKind::kLine         ? QStringLiteral(" 线")
                          : kind == CodeKind::kClosedLine ? QStringLiteral(" 闭合线")
                                                          : QString();
    legend.rows << QStringLiteral("%1 (%2)%3")
                       .arg(CodeText(data.codes[c].code))
                       .arg(data.codes[c].count)
                       .arg(drawn);
  }
  // With 15 codes, 12 get a row and this line counts the other 3.
  if (data.codes.size() > legend.codes) {
    legend.rows << QStringLiteral("另有 %1 种编码").arg(data.codes.size() - legend.codes);
  }
  const bool stations = std::any_of(data.set.points.begin(), data.set.points.end(),
                                    [](const Point& p) { return p.role == PointRole::kStation; });
  if (stations) legend.rows << QStringLiteral("测站");
  if (!data.findings.empty()) {
    legend.rows << QStringLiteral("检查发现 (%1)").arg(data.findings.size());
  }
  // One row for each sort of common point there is, as the dialog's table tells them.
  const auto sort_row = [&](const QString& row, auto is) {
    // One arrow stands for its whole sort; a sort with no arrow gets no row.
    const auto first = std::find_if(extras.residuals.begin(), extras.residuals.end(), is);
    if (first == extras.residuals.end()) return;
    // Must come before the row is appended: the size of rows is then the index that the new row
    // will have.
    legend.residual_rows.emplace_back(legend.rows.size(), *first);
    legend.rows << row;
  };
  // The four tests cover each pairing of used and marked once, so an arrow belongs to exactly one
  // sort.
  sort_row(QStringLiteral("共同点 (参加拟合)"), [](const ResidualArrow& a) { return a.used && !a.marked; });
  sort_row(QStringLiteral("共同点 (未参加)"), [](const ResidualArrow& a) { return !a.used && !a.marked; });
  sort_row(QStringLiteral("共同点 (可疑)"), [](const ResidualArrow& a) { return a.marked && a.used; });
  sort_row(QStringLiteral("共同点 (可疑, 未参加)"), [](const ResidualArrow& a) { return a.marked && !a.used; });
  // Measured after the last row is in, since the widest row sets the width of the box.
  for (const QString& row : legend.rows) {
    legend.text_width = std::max(legend.text_width, metrics.horizontalAdvance(row));
  }
  return legend;
}

// The scale bar and its text, at the bottom left.
constexpr double kScaleBarPixels = 100;  // about this long
QRectF ScaleBarBox(const PlanTransform& transform) {
  // At 2 pixels to the metre, 100 pixels are 50 m, which is a round length already, so the box is
  // 190 wide. The 90 beyond the bar leave room for a text longer than the bar.
  const double pixels = RoundLength(kScaleBarPixels / transform.scale) * transform.scale;
  return QRectF(8, transform.size.height() - 36, pixels + 90, 30);
}

// The residual arrows' scale, above the scale bar.
QRectF ResidualScaleBox(const QSizeF& size, const QString& text) {
  // Ends 40 pixels above the bottom edge, 4 clear of the scale bar's box, which begins at 36.
  return QRectF(8, size.height() - 58, QFontMetricsF(PixelFont(kLabelPixels)).horizontalAdvance(text) + 8, 18);
}

// Where a label of width beside the box own goes on side 0 (up right), 1 (up
// left), 2 (down right) or 3 (down left).
QRectF SideBox(const QRectF& own, int side, double width, double height) {
  // Rounding the own box outwards to whole pixels keeps the label from sharing a pixel with it in
  // LabelMask. For a box from 10.3 to 15.3 across, a label to the right starts at 16 + 2 = 18.
  const bool leftwards = side % 2 == 1, below = side >= 2;
  const double x = leftwards ? std::floor(own.left()) - kLabelGap - width : std::ceil(own.right()) + kLabelGap;
  const double y = below ? std::ceil(own.bottom()) : std::floor(own.top()) - height;
  return QRectF(QPointF(x, y), QSizeF(width, height));
}

// The north arrow, at the bottom right.
constexpr double kArrowWidth = 16, kArrowHeight = 34;
// Used both to keep the place clear and to draw the arrow in it, so the two cannot drift apart.
QRectF NorthArrowBox(const QSizeF& size) {
  return QRectF(size.width() - kArrowWidth - 14, size.height() - kArrowHeight - 14,
                kArrowWidth + 6, kArrowHeight + 6);
}

}  // namespace

// Centres the bounds in the view and picks the largest scale at which both directions fit inside
// the margins.
PlanTransform PlanTransform::Fit(const PlanBounds& bounds, QSizeF size, double margin) {
  PlanTransform t;
  t.size = size;
  t.centre_east = (bounds.min_east + bounds.max_east) / 2;
  t.centre_north = (bounds.min_north + bounds.max_north) / 2;
  // At least one pixel, so that a view smaller than its margins does not lead to a division by
  // zero or a negative scale.
  const double width = std::max(size.width() - 2 * margin, 1.0);
  const double height = std::max(size.height() - 2 * margin, 1.0);
  const double span_east = bounds.max_east - bounds.min_east;
  const double span_north = bounds.max_north - bounds.min_north;
  // One point, or points on one spot: a view some 20 m across.
  const double span = std::max(span_east / width, span_north / height);
  // The span is in metres per pixel and the scale its inverse. With 300 by 200 pixels free for 300
  // m east and 100 m north, the spans are 1 and 0.5; the larger one wins and the scale is 1.
  t.scale = span > 0 ? 1 / span : std::min(width, height) / 20;
  return t;
}

// Joins the extent of the plan's points with that of the common points. When the two lie too far
// apart to be seen together, the common points alone are shown, and the last value returned is
// true.
ShownBounds BoundsShown(const PlanData& data, const std::vector<ResidualArrow>& residuals) {
  ShownBounds shown;
  if (!data.Empty() && !data.indexed.empty()) {
    shown.bounds = data.bounds;
    shown.any = true;
  }
  if (residuals.empty()) return shown;
  const ResidualExtent extent = ExtentOf(residuals);
  const PlanBounds common{extent.west, extent.east, extent.south, extent.north};
  // No plan points to join with, so nothing can be apart.
  if (!shown.any) return {common, true, false};
  // Spans of at least the 20 m a single point is shown across.
  const auto span = [](const PlanBounds& b) {
    // The lower limit of 20 also keeps two single points comparable: 1000 m apart, they are
    // weighed against kApartRatio times 20 m and not against zero.
    return std::max({b.max_east - b.min_east, b.max_north - b.min_north, 20.0});
  };
  const PlanBounds both{std::min(shown.bounds.min_east, common.min_east),
                        std::max(shown.bounds.max_east, common.max_east),
                        std::min(shown.bounds.min_north, common.min_north),
                        std::max(shown.bounds.max_north, common.max_north)};
  // The joined span is held against the larger of the two, so a small group beside a large one is
  // not called apart merely for being small.
  if (span(both) > kApartRatio * std::max(span(shown.bounds), span(common))) return {common, true, true};
  return {both, true, false};
}

// There are 15 colours, so code 15 looks like code 0 again. The legend lists at most 12 codes, and
// those all differ.
QColor CodeColour(size_t code_index) {
  // Hues far apart first, then the same hues darker and lighter.
  static const QColor kColours[] = {
      {31, 119, 180}, {214, 39, 40},   {44, 160, 44},  {255, 127, 14}, {148, 103, 189},
      {140, 86, 75},  {227, 119, 194}, {23, 190, 207}, {188, 189, 34}, {127, 127, 127},
      {0, 70, 130},   {150, 0, 90},    {0, 110, 60},   {180, 80, 0},   {80, 40, 140}};
  return kColours[code_index % std::size(kColours)];
}

namespace {

// A colour index of the table, or the code's colour in the plan where it gives none.
QColor TableColour(int colour, size_t code_index) {
  // White (7) is black on the plan's light ground, as CAD programs show it.
  if (colour == 7) return Qt::black;
  // Zero and negative values mean that the table gives no colour.
  if (colour <= 0) return CodeColour(code_index);
  const Rgb rgb = AciColour(colour);
  return QColor(rgb.red, rgb.green, rgb.blue);
}

}  // namespace

// The fallback colour is that of the line's first point, so line.points must not be empty.
QColor LineColour(const PlanData& data, const CodeLine& line) {
  return TableColour(line.colour, data.code_of[line.points.front()]);
}

QString CodeText(const std::string& code) {
  return code.empty() ? QStringLiteral("(无编码)") : Shown(code);
}

// Gives an empty text when nothing asked for is there; PaintLabels then measures a width of 0 and
// draws no label.
QString LabelText(const Point& point, const PlanLabels& labels) {
  QStringList parts;
  if (labels.name) parts << Shown(point.name);
  if (labels.code && !point.code.empty()) parts << Shown(point.code);
  if (labels.height && point.height) parts << Metres(*point.height);
  // An empty name would otherwise leave a space in front of the rest.
  parts.removeAll(QString());
  return parts.join(u' ');
}

QString PointDescription(const PlanData& data, size_t index) {
  const Point& point = data.set.points[index];
  QString text =
      QStringLiteral("点名: %1\n编码: %2\nE: %3\nN: %4\nH: %5\n行: %6")
          .arg(Shown(point.name), CodeText(point.code), Metres(point.east), Metres(point.north),
               point.height ? Metres(*point.height) : QStringLiteral("无"))
          .arg(point.line);
  if (point.role == PointRole::kStation) text += QStringLiteral("\n测站");
  // finding_of counts from one, and 0 means no finding, hence the - 1 when the finding is looked
  // up.
  if (data.finding_of[index] != 0) {
    text += QStringLiteral("\n检查: ") +
            QString::fromStdString(data.findings[data.finding_of[index] - 1].message);
  }
  return text;
}

// PaintLabels keeps this box free. Half of it is 8 + 8 + 2 = 18 pixels, enough for the ticks that
// PaintMarks draws out to kRing + 8 with a pen 3 wide.
QRectF CaretRingBox(QPointF at) {
  constexpr double half = kRing + 8 + 2;  // the ring's ticks and their pen
  return QRectF(at - QPointF(half, half), QSizeF(2 * half, 2 * half));
}

// The order of the calls is the order of the layers, and several steps use what earlier ones left
// in the members. Nothing from the picture before may remain, so the lists are cleared first.
void PlanPainter::Paint(QPainter& painter, const PlanData& data, const PlanTransform& transform,
                        const PlanLabels& labels, const PlanExtras& extras,
                        const std::vector<size_t>& ringed) {
  view_ = QRectF(QPointF(0, 0), transform.size);
  painter.fillRect(view_, kBackground);
  label_boxes_.clear();
  legend_box_ = QRectF();
  grid_lines_.clear();
  kept_clear_.clear();
  const std::vector<Point>& points = data.set.points;
  // Filled for all points, not just the visible ones, and indexed like points: rays and lines need
  // the ends that lie outside the view.
  screen_.resize(points.size());
  visible_.clear();
  // Wider by a ring's radius, so that a marker or ring whose centre lies just outside still shows
  // its part within the view.
  const QRectF near_view = view_.adjusted(-kRing, -kRing, kRing, kRing);
  for (size_t i = 0; i < points.size(); ++i) {
    screen_[i] = transform.ToScreen(points[i].east, points[i].north);
    if (near_view.contains(screen_[i])) visible_.push_back(i);
  }
  residual_factor_ = ResidualArrowFactor(extras.residuals);
  residual_said_ = extras.residuals.empty() ? QString() : ResidualScaleText(residual_factor_);
  // Kept in the order of extras.residuals; PaintLabels finds the arrow of a position by the shared
  // index.
  residual_screen_.clear();
  for (const ResidualArrow& a : extras.residuals) residual_screen_.push_back(transform.ToScreen(a.east, a.north));
  residual_shafts_.clear();
  const bool shows = !data.Empty() || !extras.residuals.empty();
  if (shows) {
    // What is drawn over the points is placed first, so that no label or
    // grid coordinate goes under it.
    if (extras.legend) {
      // The same size and place that PaintLegend works out when it draws.
      const QSizeF legend = LegendOf(data, extras).Size();
      legend_box_ = QRectF(QPointF(view_.width() - legend.width() - kLegendMargin, kLegendMargin),
                           legend);
      kept_clear_.push_back(legend_box_);
    }
    kept_clear_.push_back(ScaleBarBox(transform));
    if (!residual_said_.isEmpty()) kept_clear_.push_back(ResidualScaleBox(view_.size(), residual_said_));
    if (extras.grid) kept_clear_.push_back(NorthArrowBox(view_.size()));
  }
  // Runs after kept_clear_ has the boxes of the legend and scales, which its coordinates avoid,
  // and before the labels, because it adds the coordinates' own boxes.
  if (extras.grid && shows) PaintGrid(painter, transform);
  PaintRays(painter, data);
  PaintLines(painter, data);
  PaintPoints(painter, data);
  PaintFindings(painter, data);
  if (!extras.residuals.empty()) {
    residual_shafts_ = PaintResidualArrows(painter, extras.residuals, residual_factor_,
                                           [&](double e, double n) { return transform.ToScreen(e, n); });
  }
  if (labels.Any()) PaintLabels(painter, data, labels, extras, ringed);
  if (shows) {
    if (extras.grid) {
      // Needs the same conditions as PaintGrid above: grid_texts_ is refilled only there, and
      // would otherwise hold the texts of an earlier picture.
      PaintGridCoordinates(painter);
      PaintNorthArrow(painter);
    }
    // Legend and scales come last because their opaque grounds must cover whatever runs beneath
    // them, such as rays and lines, which keep clear of nothing.
    if (extras.legend) PaintLegend(painter, data, extras, transform.size);
    PaintScaleBar(painter, transform);
    if (!residual_said_.isEmpty()) PaintResidualScale(painter);
  }
}

void PlanPainter::PaintResidualScale(QPainter& painter) {
  const QRectF box = ResidualScaleBox(view_.size(), residual_said_);
  painter.save();
  painter.setFont(PixelFont(kLabelPixels));
  painter.fillRect(box, kBackground);
  painter.setPen(Qt::black);
  painter.drawText(box.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, residual_said_);
  painter.restore();
}

// The pixels taken by the point's marker, for keeping labels off it. A finding's ring is larger
// than a station's triangle, so it decides when a point has both.
QRectF MarkerBox(const PlanData& data, size_t point, QPointF at) {
  double half = kMarker / 2 + 0.5;
  if (data.set.points[point].role == PointRole::kStation) half = kStation + 1;
  if (data.finding_of[point] != 0) half = kRing + 1;  // the ring and its pen
  // An exact comparison works here, since half still holds the result of the very same expression.
  if (half == kMarker / 2 + 0.5) {
    // Rounded as in PaintPoints: a point at (10.6, 20.2) has its middle pixel at (11, 20) and its
    // box starts at (9, 18).
    const QPoint pixel = at.toPoint();  // the square is drawn on whole pixels
    return QRectF(pixel.x() - kMarker / 2, pixel.y() - kMarker / 2, kMarker, kMarker);
  }
  return QRectF(at - QPointF(half, half), QSizeF(2 * half, 2 * half));
}

// Goes through all rays, not through visible_, since a ray can cross the view with both ends
// outside it.
void PlanPainter::PaintRays(QPainter& painter, const PlanData& data) {
  if (data.rays.empty()) return;
  std::vector<QLineF> lines;
  lines.reserve(data.rays.size());
  for (const auto& [station, point] : data.rays) {
    const QLineF line(screen_[station], screen_[point]);
    // A ray wholly beside the view is not drawn.
    const QRectF box = QRectF(line.p1(), line.p2()).normalized();
    // (Compared edge by edge: a level or upright ray has a box of no height or width.)
    if (box.right() < view_.left() || box.left() > view_.right() || box.bottom() < view_.top() ||
        box.top() > view_.bottom()) {
      continue;
    }
    lines.push_back(line);
  }
  // Width 0 is Qt's cosmetic pen, one pixel wide at any scale of the painter.
  painter.setPen(QPen(kRayColour, 0));
  painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

void PlanPainter::PaintLines(QPainter& painter, const PlanData& data) {
  if (data.lines.empty()) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  QPolygonF corners;
  for (const CodeLine& line : data.lines) {
    corners.clear();
    for (size_t point : line.points) {
      // A point that is not drawn drops out, and the line joins its neighbours directly.
      if (PlanData::Drawn(data.set.points[point])) corners << screen_[point];
    }
    // Widened by a pixel because a level or upright line has a bounding box of no height or width,
    // and QRectF::intersects is false for an empty box.
    if (corners.size() < 2 || !corners.boundingRect().adjusted(-1, -1, 1, 1).intersects(view_)) continue;
    painter.setPen(QPen(LineColour(data, line), 2));
    if (line.closed) {
      painter.drawPolygon(corners);
    } else {
      painter.drawPolyline(corners);
    }
  }
  painter.restore();
}

void PlanPainter::PaintPoints(QPainter& painter, const PlanData& data) {
  const std::vector<Point>& points = data.set.points;
  // One list for each code, so the brush is set once a code and its squares go out in a single
  // call.
  std::vector<std::vector<QRect>> markers(data.codes.size());
  std::vector<size_t> stations;
  for (size_t i : visible_) {
    if (points[i].role == PointRole::kStation) {
      stations.push_back(i);
      continue;
    }
    const QPoint at = screen_[i].toPoint();
    // code_of must give an index below codes.size(), since it picks the list without a check.
    markers[data.code_of[i]].push_back(
        QRect(at.x() - kMarker / 2, at.y() - kMarker / 2, kMarker, kMarker));
  }
  // Without a pen the squares fill exactly kMarker pixels, as MarkerBox assumes; an outline would
  // make them larger.
  painter.setPen(Qt::NoPen);
  for (size_t code = 0; code < markers.size(); ++code) {
    if (markers[code].empty()) continue;
    painter.setBrush(CodeColour(code));
    painter.drawRects(markers[code].data(), static_cast<int>(markers[code].size()));
  }
  // Stations: triangles, outlined, in the colour of their code.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  // Drawn after the squares, so that a station is not hidden by points measured close to it.
  for (size_t i : stations) {
    const QPointF c = screen_[i];
    const QPolygonF triangle({c + QPointF(0, -kStation), c + QPointF(kStation, kStation * 0.8),
                              c + QPointF(-kStation, kStation * 0.8)});
    painter.setBrush(CodeColour(data.code_of[i]));
    painter.drawPolygon(triangle);
  }
  painter.restore();
}

void PlanPainter::PaintFindings(QPainter& painter, const PlanData& data) {
  if (data.findings.empty()) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kFindingColour, 2));
  painter.setBrush(Qt::NoBrush);
  // visible_ was taken with a margin of kRing, so rings that only reach into the view are drawn as
  // well.
  for (size_t i : visible_) {
    if (data.finding_of[i] != 0) painter.drawEllipse(screen_[i], kRing, kRing);
  }
  painter.restore();
}

// Places labels greedily in the order of the points: each takes the first free of four sides and
// then blocks it for those after it. A label with no free side is left out.
void PlanPainter::PaintLabels(QPainter& painter, const PlanData& data, const PlanLabels& labels,
                              const PlanExtras& extras, const std::vector<size_t>& ringed) {
  const std::vector<Point>& points = data.set.points;
  // The widths are kept between pictures, as measuring text is slow. They are indexed by point, so
  // data with other points or texts must carry another serial; a change of the labels asked for
  // starts them afresh too.
  if (widths_of_ != data.serial || !(widths_for_ == labels)) {
    widths_of_ = data.serial;
    widths_for_ = labels;
    // -1 marks a width not measured yet, while 0 is a real result: nothing to write.
    label_widths_.assign(points.size(), -1);
  }
  const QFont font = PixelFont(kLabelPixels);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  const double height = metrics.height();
  const double ascent = metrics.ascent();
  LabelMask mask(view_.size());
  // All the obstacles go into the mask before the first label is placed, so that no label covers
  // the marker of a later point.
  for (const QRectF& box : kept_clear_) mask.Add(box);
  for (size_t i : visible_) mask.Add(MarkerBox(data, i, screen_[i]));
  for (QPointF at : residual_screen_) mask.Add(ResidualMarkerBox(at));
  // The caret's ring stands over the plan: no label under it, its own points' outside it.
  std::vector<bool> is_ringed;
  // Stays empty when nothing is ringed, so its users must test empty() before they index it.
  if (!ringed.empty()) is_ringed.assign(points.size(), false);
  for (size_t i : ringed) {
    if (i >= points.size()) continue;
    is_ringed[i] = true;
    mask.Add(CaretRingBox(screen_[i]));
  }
  painter.setPen(Qt::black);
  for (size_t i : visible_) {
    const QRectF own =
        !is_ringed.empty() && is_ringed[i] ? CaretRingBox(screen_[i]) : MarkerBox(data, i, screen_[i]);
    // Up and to the right of the point's own marker, clear of it; where that
    // is taken or beyond the edge, up left, down right or down left.
    float& width = label_widths_[i];
    // Stays empty when the width comes from an earlier picture; it is then made only once a place
    // is found.
    QString text;
    std::optional<QRectF> placed;
    for (int side = 0; side < 4 && !placed; ++side) {
      // The narrowest such label first: when even that has no room, nothing is measured.
      if (!mask.Free(SideBox(own, side, height, height))) continue;
      // width refers to the entry in label_widths_, so the measured value is kept for the next
      // picture.
      if (width < 0) {
        text = LabelText(points[i], labels);
        width = static_cast<float>(metrics.horizontalAdvance(text));
      }
      // No other side would help a label without text.
      if (width == 0) break;
      const QRectF box = SideBox(own, side, width, height);
      if (view_.contains(box) && mask.Free(box)) placed = box;  // never cut at an edge
    }
    if (!placed) continue;
    if (text.isEmpty()) text = LabelText(points[i], labels);
    // Blocks the place for the labels that follow.
    mask.Add(*placed);
    label_boxes_.push_back(*placed);
    // At the baseline: far quicker than laying the text out in its box.
    painter.drawText(QPointF(placed->left(), placed->top() + ascent), text);
  }
  if (!labels.name) return;
  // The common points' names, but where the text's own point of that name
  // stands on the common point and names it.
  for (size_t a = 0; a < residual_screen_.size(); ++a) {
    const ResidualArrow& arrow = extras.residuals[a];
    const QPointF at = residual_screen_[a];
    if (!view_.contains(at)) continue;
    // Left out only when the nearest point is less than 2 pixels away on the screen and bears the
    // same name; at a larger scale the two may part and both names show.
    if (const std::optional<size_t> near = data.Nearest(arrow.east, arrow.north)) {
      const QPointF there = screen_[*near];
      if (std::hypot(there.x() - at.x(), there.y() - at.y()) < 2 && Shown(points[*near].name) == arrow.name) continue;
    }
    const double width = metrics.horizontalAdvance(arrow.name);
    // These come after the points' own labels and share their mask, so they take only the room
    // those left.
    for (int side = 0; side < 4; ++side) {
      const QRectF box = SideBox(ResidualMarkerBox(at), side, width, height);
      if (!view_.contains(box) || !mask.Free(box)) continue;
      mask.Add(box);
      label_boxes_.push_back(box);
      painter.drawText(QPointF(box.left(), box.top() + ascent), arrow.name);
      break;
    }
  }
}


QSizeF PlanPainter::LegendRoom(const PlanData& data, const PlanExtras& extras) {
  // The result is then the invalid QSizeF of -1 by -1, not zero. FitRoom returns before it could
  // use that width.
  if (data.Empty() && extras.residuals.empty()) return {};
  return LegendOf(data, extras).Size() + QSizeF(kLegendMargin, kLegendMargin);
}

// The 40 and 62 at the bottom clear the two scale boxes, which begin 36 and 58 pixels above the
// lower edge.
QMarginsF PlanPainter::FitRoom(const PlanData& data, const PlanExtras& extras) {
  // The scale bar, and the residual arrows' scale above it.
  QMarginsF room(0, 0, 0, extras.residuals.empty() ? 40 : 62);
  if (data.Empty() && extras.residuals.empty()) return room;
  if (extras.legend) room.setRight(LegendRoom(data, extras).width());
  if (extras.grid) {
    const QFontMetricsF metrics(PixelFont(kLabelPixels));
    const double widest =
        std::max(std::abs(data.bounds.min_north), std::abs(data.bounds.max_north));
    // Northings run down the left edge. The largest is measured with a minus sign and two
    // decimals, so bounds up to 3500 reserve the width of "-3500.00", more than a whole-metre
    // coordinate needs.
    room.setLeft(metrics.horizontalAdvance(QString::number(-widest, 'f', 2)) + 6);
    room.setTop(metrics.height() + 2);
  }
  return room;
}

void PlanPainter::PaintLegend(QPainter& painter, const PlanData& data, const PlanExtras& extras,
                              const QSizeF& size) {
  const QFont font = PixelFont(kLegendPixels);
  const Legend legend = LegendOf(data, extras);
  const QStringList& rows = legend.rows;
  const size_t shown = legend.codes;
  const double line = legend.line, swatch = legend.swatch, width = legend.text_width;
  // Equal to the legend_box_ that Paint keeps clear, provided the size is the one the view was
  // laid out with.
  const QRectF box(QPointF(size.width() - legend.Size().width() - kLegendMargin, kLegendMargin),
                   legend.Size());
  // Opaque: nothing of the plan shows through it, on the screen or on paper.
  painter.save();
  painter.setFont(font);
  painter.setPen(QPen(QColor(160, 160, 160), 1));
  painter.setBrush(kBackground);
  painter.drawRect(box);
  painter.setRenderHint(QPainter::Antialiasing);
  for (qsizetype r = 0; r < rows.size(); ++r) {
    const double top = box.top() + 4 + line * static_cast<double>(r);
    const QRectF mark(box.left() + 6, top + (line - swatch) / 2, swatch, swatch);
    const size_t row = static_cast<size_t>(r);
    // A code row's index is also the index of its code. The rows below are told apart by their
    // text or by residual_rows, so a text changed in LegendOf must be changed here as well; the
    // row counting further codes matches none and gets no mark.
    if (row < shown) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(CodeColour(row));
      if (data.codes[row].kind == CodeKind::kPoint) {
        painter.drawRect(mark);
      } else {
        // A line code: a stroke through a smaller marker.
        painter.drawRect(mark.adjusted(swatch / 4, swatch / 4, -swatch / 4, -swatch / 4));
        // The stroke has the colour of the table, the marker that of the code, as line and points
        // have in the plan.
        painter.setPen(QPen(TableColour(data.codes[row].colour, row), 2));
        painter.drawLine(QPointF(mark.left() - 2, mark.center().y()), QPointF(mark.right() + 2, mark.center().y()));
      }
    } else if (rows[r] == QStringLiteral("测站")) {
      painter.setPen(QPen(Qt::black, 1));
      painter.setBrush(Qt::NoBrush);
      painter.drawPolygon(QPolygonF(
          {QPointF(mark.center().x(), mark.top()), mark.bottomRight(), mark.bottomLeft()}));
    } else if (rows[r].startsWith(QStringLiteral("检查发现"))) {
      painter.setPen(QPen(kFindingColour, 2));
      painter.setBrush(Qt::NoBrush);
      painter.drawEllipse(mark);
    } else if (const auto common = std::find_if(legend.residual_rows.begin(), legend.residual_rows.end(),
                                                [&](const auto& common_row) { return common_row.first == r; });
               common != legend.residual_rows.end()) {
      PaintResidualMarker(painter, mark.center(), common->second);
    }
    painter.setPen(Qt::black);
    painter.drawText(QRectF(mark.right() + 6, top, width + 4, line),
                     Qt::AlignLeft | Qt::AlignVCenter, rows[r]);
  }
  painter.restore();
}

// At 0.25 pixels to the metre, 100 pixels are 400 m; RoundLength makes that 500 m, and the bar
// becomes 125 pixels long.
void PlanPainter::PaintScaleBar(QPainter& painter, const PlanTransform& transform) {
  const double metres = RoundLength(kScaleBarPixels / transform.scale);
  const double pixels = metres * transform.scale;
  const QPointF left(12, transform.size.height() - 14);
  const QPointF right = left + QPointF(pixels, 0);
  const QString text = QString::number(metres, 'g', 6) + QStringLiteral(" m");
  const QRectF text_box(left.x(), left.y() - 20, pixels + 80, 14);
  painter.save();
  painter.setFont(PixelFont(kLabelPixels));
  // On a ground of its own: the points beneath do not show through.
  const double width = std::max(pixels, QFontMetricsF(painter.font()).horizontalAdvance(text));
  painter.fillRect(QRectF(left.x() - 4, text_box.top() - 2, width + 8, left.y() - text_box.top() + 6),
                   kBackground);
  painter.setPen(QPen(Qt::black, 2));
  painter.drawLine(left, right);
  painter.drawLine(left, left - QPointF(0, 5));
  painter.drawLine(right, right - QPointF(0, 5));
  painter.drawText(text_box, Qt::AlignLeft | Qt::AlignBottom, text);
  painter.restore();
}

void PlanPainter::PaintGrid(QPainter& painter, const PlanTransform& transform) {
  // At 2 pixels to the metre, 120 pixels are 60 m, and the lines stand 50 m or 100 pixels apart.
  const double spacing = RoundLength(kGridPixels / transform.scale);
  const double west = transform.EastAt(0), east = transform.EastAt(view_.width());
  // Screen rows count downwards, so the south edge is at the view's full height and the north edge
  // at 0.
  const double south = transform.NorthAt(view_.height()), north = transform.NorthAt(0);
  // Counted in whole steps, so that every value is a multiple of the spacing.
  for (double k = std::ceil(west / spacing); k * spacing <= east; ++k) {
    // With a spacing of 50 and the west edge at 1234, k starts at 25 and the first line is at
    // 1250. The zero passed for the north plays no part in x.
    grid_lines_.push_back({true, k * spacing, transform.ToScreen(k * spacing, 0).x()});
  }
  for (double k = std::ceil(south / spacing); k * spacing <= north; ++k) {
    grid_lines_.push_back({false, k * spacing, transform.ToScreen(0, k * spacing).y()});
  }
  painter.save();
  painter.setPen(QPen(kGridColour, 0));
  for (const GridLine& line : grid_lines_) {
    if (line.east) {
      painter.drawLine(QLineF(line.at, 0, line.at, view_.height()));
    } else {
      painter.drawLine(QLineF(0, line.at, view_.width(), line.at));
    }
  }
  painter.restore();
  // The coordinates go along the top and the left edges, where nothing else stands.
  const QFontMetricsF metrics(PixelFont(kLabelPixels));
  // Just enough decimals for the spacing: 0.5 gives 1 and 0.05 gives 2.
  const int decimals = spacing >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(spacing)));
  grid_texts_.clear();
  for (const GridLine& line : grid_lines_) {
    const QString text = QString::number(line.value, 'f', decimals);
    const double width = metrics.horizontalAdvance(text) + 4;
    // An easting is centred on its upright line at the top, a northing on its level line at the
    // left.
    const QRectF box = line.east ? QRectF(line.at - width / 2, 1, width, metrics.height())
                                 : QRectF(1, line.at - metrics.height() / 2, width, metrics.height());
    const bool clear = std::none_of(kept_clear_.begin(), kept_clear_.end(),
                                    [&](const QRectF& kept) { return kept.intersects(box); });
    // The line stays, only its coordinate is left out when it would be cut off or meet something
    // kept clear.
    if (!clear || !view_.contains(box)) continue;
    grid_texts_.push_back({box, text});
    // Keeps later coordinates off this one, such as where the top and left rows meet, and later
    // the labels too.
    kept_clear_.push_back(box);
  }
}

// Separate from PaintGrid so that the lines lie under the points and the texts, each on its own
// ground, over them.
void PlanPainter::PaintGridCoordinates(QPainter& painter) {
  painter.save();
  painter.setFont(PixelFont(kLabelPixels));
  for (const auto& [box, text] : grid_texts_) {
    painter.fillRect(box, kBackground);
    painter.setPen(kGridTextColour);
    painter.drawText(box, Qt::AlignCenter, text);
  }
  painter.restore();
}

void PlanPainter::PaintNorthArrow(QPainter& painter) {
  const QRectF box = NorthArrowBox(view_.size());
  // The upper 14 pixels of the box are for the letter; the arrow's tip starts beneath it.
  const double x = box.center().x(), top = box.top() + 14, bottom = box.bottom() - 3;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::black);
  painter.drawPolygon(QPolygonF({QPointF(x, top), QPointF(x + kArrowWidth / 2, bottom),
                                 QPointF(x, bottom - 6)}));
  // The left half is filled with the ground colour, so only its outline shows beside the black
  // right half.
  painter.setBrush(kBackground);
  painter.drawPolygon(QPolygonF({QPointF(x, top), QPointF(x - kArrowWidth / 2, bottom),
                                 QPointF(x, bottom - 6)}));
  painter.setFont(PixelFont(kLabelPixels, true));
  painter.drawText(QRectF(box.left(), box.top(), box.width(), 14), Qt::AlignCenter,
                   QStringLiteral("N"));
  painter.restore();
}

// Reads none of the positions kept by Paint, so marks can be drawn again over a picture already
// made, as long as the transform is the one used for it.
void PlanPainter::PaintMarks(QPainter& painter, const PlanData& data,
                             const PlanTransform& transform,
                             const std::vector<size_t>& cursor_points,
                             std::optional<size_t> hovered) const {
  const std::vector<Point>& points = data.set.points;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(kCursorColour, 3));
  for (size_t i : cursor_points) {
    if (!PlanData::Drawn(points[i])) continue;
    const QPointF c = transform.ToScreen(points[i].east, points[i].north);
    painter.drawEllipse(c, kRing + 3, kRing + 3);
    // The four ticks run from 10 to 16 pixels off the centre and so cross the ring, whose radius
    // is 11.
    painter.drawLine(c - QPointF(kRing + 8, 0), c - QPointF(kRing + 2, 0));
    painter.drawLine(c + QPointF(kRing + 2, 0), c + QPointF(kRing + 8, 0));
    painter.drawLine(c - QPointF(0, kRing + 8), c - QPointF(0, kRing + 2));
    painter.drawLine(c + QPointF(0, kRing + 2), c + QPointF(0, kRing + 8));
  }
  // The index is checked first, so one beyond the present points draws nothing. With a radius of 6
  // this ring fits inside a finding's ring of 8 and the cursor's of 11, and all three can be seen
  // on one point.
  if (hovered && *hovered < points.size() && PlanData::Drawn(points[*hovered])) {
    painter.setPen(QPen(kHoverColour, 2));
    painter.drawEllipse(transform.ToScreen(points[*hovered].east, points[*hovered].north),
                        kRing - 2, kRing - 2);
  }
  painter.restore();
}

}  // namespace pqv
