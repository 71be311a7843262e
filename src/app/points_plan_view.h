// The plan widget: the points of a PlanData, zoomed with the wheel around the
// mouse, panned by dragging, fitted to all points on request (and by itself
// until the user zooms or pans, so that a download stays in view as it
// grows). Hovering shows a point's description as a tooltip; clicking a
// point says which line it came from. The drawing is kept as a picture:
// hovering and moving the text cursor only draw their marks on it, and while
// the user pans or zooms the picture is moved and scaled along, the plan
// being drawn afresh once the mouse rests for a moment, so that however many
// points there are the plan follows the mouse at once.
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

class QTimer;

#include <memory>
#include <optional>
#include <vector>

#include "app/points_plan_data.h"
#include "app/points_plan_painter.h"

namespace pqv {

class PointsPlanView : public QWidget {
  Q_OBJECT

 public:
  explicit PointsPlanView(QWidget* parent = nullptr);

  void SetPlan(std::shared_ptr<const PlanData> plan);
  const PlanData* Plan() const { return plan_.get(); }
  std::shared_ptr<const PlanData> SharedPlan() const { return plan_; }
  void SetLabels(const PlanLabels& labels);
  const PlanLabels& Labels() const { return labels_; }
  // Marks the points of this 1-based line of the text (0: none).
  void SetMarkedLine(size_t line);
  const std::vector<size_t>& MarkedPoints() const { return marked_; }

  // All points in view; the plan follows the points again as they change.
  void FitAll();
  const PlanTransform& Transform() const { return transform_; }

  // The point within reach of the mouse at pos, if any.
  std::optional<size_t> PointAt(QPoint pos) const;
  // The point under the mouse and its tooltip ("" when none).
  std::optional<size_t> Hovered() const { return hovered_; }
  QString HoverText() const { return hover_text_; }
  // The boxes of the labels drawn last.
  const std::vector<QRectF>& LabelBoxes() const { return painter_.LabelBoxes(); }

  // The plan as shown, to a PNG, SVG or PDF file by the name's ending. False
  // with *error when it cannot be written.
  bool Save(const QString& path, QString* error);

 signals:
  // A point was clicked: the byte offset and number of its line.
  void pointClicked(size_t offset, size_t line);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void FitIfFollowing();
  void Hover(QPoint pos, QPoint global);
  void Redraw();  // the picture is out of date
  void Moved();   // the user moved the plan: the picture follows, then is redrawn
  void PaintPlan(QPainter& painter, const PlanTransform& transform);

  std::shared_ptr<const PlanData> plan_;
  PlanTransform transform_;
  PlanLabels labels_;
  bool following_ = true;  // fitted to the points until the user moves the plan
  size_t marked_line_ = 0;
  std::vector<size_t> marked_;
  std::optional<size_t> hovered_;
  QString hover_text_;

  std::optional<QPoint> press_;  // where the left button went down
  QPoint last_drag_;
  bool dragging_ = false;

  PlanPainter painter_;
  QImage picture_;
  PlanTransform picture_transform_;  // what the picture shows
  bool picture_valid_ = false;
  QTimer* settle_;  // after the last move, the plan is drawn afresh
};

}  // namespace pqv
