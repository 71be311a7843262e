// Draws the plan of a PlanData: observation rays, a marker per point in the
// colour of its code, the stations, the survey check's findings, labels that
// never overlap one another, the legend of the codes and a scale bar. The
// same drawing goes to the screen, to PNG, SVG and PDF.
//
// With 100,000 points it stays quick: the markers of one code go to the
// painter as one batch of rectangles, the points off the view are skipped
// before anything is measured, and a label is measured only where its place
// is still free.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

#include "app/points_plan_data.h"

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

struct PlanLabels {
  bool name = true;
  bool code = false;
  bool height = false;
  bool Any() const { return name || code || height; }
  bool operator==(const PlanLabels&) const = default;
};

// The colour of the n-th code of a plan.
QColor CodeColour(size_t code_index);
// A code as the legend and the tooltips show it.
QString CodeText(const std::string& code);
// The label of a point with the parts chosen, "" when none is chosen.
QString LabelText(const Point& point, const PlanLabels& labels);
// Name, code, east, north, height and line of a point, one to a line, and
// the finding that names it.
QString PointDescription(const PlanData& data, size_t point);

class PlanPainter {
 public:
  // Draws everything but the marks on a background of its own.
  void Paint(QPainter& painter, const PlanData& data, const PlanTransform& transform,
             const PlanLabels& labels);
  // Marks the points of the line under the text cursor and the point under
  // the mouse on top of what Paint drew.
  void PaintMarks(QPainter& painter, const PlanData& data, const PlanTransform& transform,
                  const std::vector<size_t>& cursor_points, std::optional<size_t> hovered) const;

  // How much of the view's right side the legend takes.
  static double LegendWidth(const PlanData& data);

  // The boxes of the labels the last Paint drew.
  const std::vector<QRectF>& LabelBoxes() const { return label_boxes_; }

 private:
  void PaintRays(QPainter& painter, const PlanData& data);
  void PaintPoints(QPainter& painter, const PlanData& data);
  void PaintFindings(QPainter& painter, const PlanData& data);
  void PaintLabels(QPainter& painter, const PlanData& data, const PlanLabels& labels);
  void PaintLegend(QPainter& painter, const PlanData& data, const QSizeF& size);
  void PaintScaleBar(QPainter& painter, const PlanTransform& transform);

  QRectF view_;
  // Per point, its place on the view; visible_ lists the points inside it.
  std::vector<QPointF> screen_;
  std::vector<size_t> visible_;
  // Label widths, measured once per plan and choice of parts (-1: not yet).
  std::uint64_t widths_of_ = 0;  // the serial of the plan
  PlanLabels widths_for_;
  std::vector<float> label_widths_;
  std::vector<QRectF> label_boxes_;
};

}  // namespace pqv
