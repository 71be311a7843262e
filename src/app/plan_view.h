// The plan of the window's points: east to the right, north up. Zoom with the
// wheel around the cursor, pan by dragging, fit to all points; labels (name,
// code, height) that give way to each other instead of piling up; a colour
// per code with a legend; stations with the rays of their observations; the
// survey check's findings ringed in red; the points of the text cursor's line
// ringed in orange. Hovering shows a point, clicking one asks for its line.
#pragma once

#include <QPointF>
#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "points/nearest_neighbour.h"
#include "points/point_set.h"
#include "points/survey_check.h"

class QPainter;

namespace pqv {

struct PlanLabels {
  bool name = true;
  bool code = false;
  bool height = false;
};

class PlanView : public QWidget {
  Q_OBJECT

 public:
  explicit PlanView(QWidget* parent = nullptr);
  ~PlanView() override;

  // Reads the points of the text again, as the kind chosen or else the kind
  // the text looks like. Until the user zooms or pans, the plan keeps all
  // points in view, so that a download fills it as it arrives.
  void SetText(std::string_view text);
  void SetKind(std::optional<PointKind> kind);
  // The line of the text cursor (from 1, as the window numbers its lines):
  // its points are marked.
  void SetCurrentLine(size_t line);
  size_t CurrentLine() const { return current_line_; }
  void SetLabels(const PlanLabels& labels);
  const PlanLabels& Labels() const { return labels_; }
  void FitAll();

  // Writes the plan as it stands to a .png, .svg or .pdf file.
  bool SaveTo(const QString& path, QString* error) const;

  const PointSet& Points() const { return set_; }
  const std::vector<Finding>& Findings() const { return findings_; }
  // "kind: why", or why the text gives no points.
  const QString& KindText() const { return kind_text_; }
  // The point drawn within a few pixels of the place, the nearest first.
  std::optional<size_t> PointAt(QPointF place) const;
  QPointF ScreenOf(const Point& point) const;
  std::optional<size_t> Hovered() const { return hovered_; }
  // How many labels the last paint drew.
  size_t LabelsDrawn() const { return labels_drawn_; }

 signals:
  // A point was clicked: the first byte of its line.
  void pointClicked(size_t offset);
  // The text was read again.
  void pointsChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Paint(QPainter& painter, QSize size) const;
  void PaintLegend(QPainter& painter) const;
  QPointF ToScreen(double east, double north, QSize size) const;
  QPointF ToWorld(QPointF screen) const;
  int CodeColour(const std::string& code) const;
  QString Describe(const Point& point) const;

  std::optional<PointKind> chosen_kind_;
  PointSet set_;
  std::vector<Finding> findings_;
  std::vector<bool> in_finding_;
  std::map<std::string, int> code_colours_;  // code -> palette index, in order of appearance
  std::unique_ptr<PlaneIndex> index_;
  QString kind_text_;

  PlanLabels labels_;
  size_t current_line_ = 0;
  double scale_ = 1;                 // pixels per metre
  double centre_east_ = 0, centre_north_ = 0;
  bool user_moved_ = false;          // zoomed or panned: no more fitting by itself
  std::optional<QPointF> press_;
  QPointF last_drag_;
  bool dragging_ = false;
  std::optional<size_t> hovered_;
  mutable size_t labels_drawn_ = 0;
};

}  // namespace pqv
