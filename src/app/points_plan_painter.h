// Draws the plan of a PlanData: observation rays, the lines of the code table,
// a marker per point in the
// colour of its code, the stations, the survey check's findings, labels that
// never overlap one another, the legend or any point's marker, the legend of
// the codes, a scale bar, and where asked a grid with its coordinates and a
// north arrow. The same drawing goes to the screen, to PNG, SVG, PDF and paper.
//
// With 100,000 points it stays quick: the markers of one code go to the
// painter as one batch of rectangles, the points off the view are skipped
// before anything is measured, and a label is measured only where its place
// is still free.
#pragma once

#include <QColor>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

#include "app/points_plan_data.h"
#include "app/residual_arrows.h"

class QPainter;

namespace pqv {

// East to the right, north up; scale in pixels per metre.
struct PlanTransform {
  double centre_east = 0;
  double centre_north = 0;
  double scale = 1;
  QSizeF size;

  QPointF ToScreen(double east, double north) const {
    return {(east - centre_east) * scale + size.width() / 2,
            size.height() / 2 - (north - centre_north) * scale};
  }
  double EastAt(double x) const { return centre_east + (x - size.width() / 2) / scale; }
  double NorthAt(double y) const { return centre_north + (size.height() / 2 - y) / scale; }

  // All of bounds inside size, margin pixels from each edge.
  static PlanTransform Fit(const PlanBounds& bounds, QSizeF size, double margin);
};

// What a fitted view takes in: the text's points and the common points
// together, unless together they would take more than kApartRatio times the
// room of the larger alone; then they stand in two systems (the text's
// points as measured, the common points in the job's), and only the common
// points are taken, which are what the user looks at while a fit is shown.
inline constexpr double kApartRatio = 3;
struct ShownBounds {
  PlanBounds bounds;
  bool any = false;    // false: nothing to fit to
  bool apart = false;  // the text's points are left out, in another system
};
ShownBounds BoundsShown(const PlanData& data, const std::vector<ResidualArrow>& residuals);

struct PlanLabels {
  bool name = true;
  bool code = false;
  bool height = false;
  bool Any() const { return name || code || height; }
  bool operator==(const PlanLabels&) const = default;
};

// What besides the points a drawing shows.
struct PlanExtras {
  bool grid = false;    // the grid, its coordinates and the north arrow
  bool legend = true;   // the legend of the codes
  // The common points of a transformation and their residuals; none while
  // its dialog holds no fit.
  std::vector<ResidualArrow> residuals = {};
  bool operator==(const PlanExtras&) const = default;
};

// One line of the grid: its coordinate and where it stands on the view.
struct GridLine {
  bool east;  // a line of equal east (upright), else of equal north
  double value;
  double at;  // x for east lines, y for north lines
};

// The colour of the n-th code of a plan.
QColor CodeColour(size_t code_index);
// The colour of a line of the code table: its code's colour in the table, or
// its code's colour in the plan where the table gives none.
QColor LineColour(const PlanData& data, const CodeLine& line);
// A code as the legend and the tooltips show it.
QString CodeText(const std::string& code);
// The label of a point with the parts chosen, "" when none is chosen.
QString LabelText(const Point& point, const PlanLabels& labels);
// Name, code, east, north, height and line of a point, one to a line, and
// the finding that names it.
QString PointDescription(const PlanData& data, size_t point);
// The box a point's marker covers on the view (its ring, where a finding names it).
QRectF MarkerBox(const PlanData& data, size_t point, QPointF at);
// The box the caret's ring covers around a point at.
QRectF CaretRingBox(QPointF at);

class PlanPainter {
 public:
  // Draws everything but the marks on a background of its own. ringed: the
  // points the caret's ring will be drawn over (PaintMarks), kept clear of labels.
  void Paint(QPainter& painter, const PlanData& data, const PlanTransform& transform,
             const PlanLabels& labels, const PlanExtras& extras = {},
             const std::vector<size_t>& ringed = {});
  // Marks the points of the line under the text cursor and the point under
  // the mouse on top of what Paint drew.
  void PaintMarks(QPainter& painter, const PlanData& data, const PlanTransform& transform,
                  const std::vector<size_t>& cursor_points, std::optional<size_t> hovered) const;

  // How much of the view's right side the legend takes, and how much of its top.
  static QSizeF LegendRoom(const PlanData& data, const PlanExtras& extras);
  // The bands along the view's edges where the legend, the scale bar and the
  // grid's coordinates stand: fitted points stay clear of them.
  static QMarginsF FitRoom(const PlanData& data, const PlanExtras& extras);

  // The boxes of the labels the last Paint drew.
  const std::vector<QRectF>& LabelBoxes() const { return label_boxes_; }
  // The legend's box in the last Paint; empty when none was drawn.
  QRectF LegendBox() const { return legend_box_; }
  // The grid lines of the last Paint; none when the grid was off.
  const std::vector<GridLine>& GridLines() const { return grid_lines_; }
  // The residual arrows' factor and their shafts, as the last Paint drew them.
  double ResidualFactor() const { return residual_factor_; }
  const std::vector<QLineF>& ResidualShafts() const { return residual_shafts_; }
  // The arrows' scale in words, as the last Paint said it; empty without arrows.
  QString ResidualScaleSaid() const { return residual_said_; }

 private:
  void PaintRays(QPainter& painter, const PlanData& data);
  // The lines of the code table, under the points, in their codes' colours.
  void PaintLines(QPainter& painter, const PlanData& data);
  void PaintPoints(QPainter& painter, const PlanData& data);
  void PaintFindings(QPainter& painter, const PlanData& data);
  void PaintLabels(QPainter& painter, const PlanData& data, const PlanLabels& labels,
                   const PlanExtras& extras, const std::vector<size_t>& ringed);
  void PaintResiduals(QPainter& painter, const PlanExtras& extras, const PlanTransform& transform);
  void PaintResidualScale(QPainter& painter);
  void PaintLegend(QPainter& painter, const PlanData& data, const PlanExtras& extras,
                   const QSizeF& size);
  void PaintScaleBar(QPainter& painter, const PlanTransform& transform);
  void PaintGrid(QPainter& painter, const PlanTransform& transform);
  void PaintGridCoordinates(QPainter& painter);
  void PaintNorthArrow(QPainter& painter);

  QRectF view_;
  // Per point, its place on the view; visible_ lists the points inside it.
  std::vector<QPointF> screen_;
  std::vector<size_t> visible_;
  // Label widths, measured once per plan and choice of parts (-1: not yet).
  std::uint64_t widths_of_ = 0;  // the serial of the plan
  PlanLabels widths_for_;
  std::vector<float> label_widths_;
  std::vector<QRectF> label_boxes_;
  QRectF legend_box_;
  std::vector<GridLine> grid_lines_;
  std::vector<std::pair<QRectF, QString>> grid_texts_;
  double residual_factor_ = 0;
  std::vector<QPointF> residual_screen_;  // per common point, its place on the view
  std::vector<QLineF> residual_shafts_;
  QString residual_said_;
  // Where the labels may not go: the legend, the grid's coordinates, the arrow.
  std::vector<QRectF> kept_clear_;
};

}  // namespace pqv
