// The plan widget: the points of a PlanData, zoomed with the wheel around the
// mouse, panned by dragging, fitted to all points on request (and by itself
// until the user zooms or pans, so that a download stays in view as it
// grows, and again when the whole text is replaced). Hovering shows a
// point's description as a tooltip and the mouse's coordinates; clicking a
// point says which line it came from, or, while measuring, takes it as one
// end of the measurement. The drawing is kept as a picture:
// hovering and moving the text cursor only draw their marks on it, and while
// the user pans or zooms the picture is moved and scaled along, the plan
// being drawn afresh once the mouse rests for a moment, so that however many
// points there are the plan follows the mouse at once.
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

class QPrinter;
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
  void SetExtras(const PlanExtras& extras);
  const PlanExtras& Extras() const { return extras_; }
  // The title and date of a page of the plan (PDF, print): the data file's name.
  void SetSheetTitle(const QString& title) { sheet_title_ = title; }
  // Marks the points of this 1-based line of the text (0: none).
  void SetMarkedLine(size_t line);
  const std::vector<size_t>& MarkedPoints() const { return marked_; }

  // All points in view; the plan follows the points again as they change.
  void FitAll();
  // The whole text was replaced: the next plan is fitted, as after 全图.
  void FollowAgain() { following_ = true; }
  const PlanTransform& Transform() const { return transform_; }
  // Moves the plan so that the point is in view, unless it is already.
  void ShowPoint(size_t point);

  // While measuring, a click on a point is an end of the measurement: the
  // first click its start, the second its end, a third starts anew.
  void SetMeasuring(bool on);
  bool Measuring() const { return measuring_; }
  std::optional<size_t> MeasureFrom() const { return measure_from_; }
  std::optional<size_t> MeasureTo() const { return measure_to_; }

  // The point within reach of the mouse at pos, if any.
  std::optional<size_t> PointAt(QPoint pos) const;
  // The point under the mouse and its tooltip ("" when none).
  std::optional<size_t> Hovered() const { return hovered_; }
  QString HoverText() const { return hover_text_; }
  // The boxes of the labels drawn last.
  const std::vector<QRectF>& LabelBoxes() const { return painter_.LabelBoxes(); }
  const PlanPainter& Painter() const { return painter_; }

  // The plan as shown, to a PNG or SVG picture, or on a page of a PDF file
  // (see PaintPage), by the name's ending. False with *error when it cannot
  // be written.
  bool Save(const QString& path, QString* error);
  // The plan on the printer's pages, as on a page of the PDF.
  bool Print(QPrinter& printer);
  // The printer's page as 保存图 writes its PDF: the margins, and the title a
  // PDF printed to carries. Set before the print dialog, which may change them.
  static void PreparePrinter(QPrinter& printer);

 signals:
  // A point was clicked: the byte offset and number of its line.
  void pointClicked(size_t offset, size_t line);
  // Both ends of a measurement were chosen.
  void measured(size_t from, size_t to);
  // The mouse is over the plan at east, north; or it left the plan.
  void mouseAt(double east, double north);
  void mouseLeft();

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
  // All points on a drawing of size, clear of what stands at its edges.
  PlanTransform FittedTransform(QSizeF size, const PlanExtras& extras) const;
  void Hover(QPoint pos, QPoint global);
  void Redraw();  // the picture is out of date
  void Moved();   // the user moved the plan: the picture follows, then is redrawn
  void PaintPlan(QPainter& painter, const PlanTransform& transform);
  // A page: title and date above, the plan below at the scale that shows
  // on the page what the view shows, with its grid, legend and scale bar.
  void PaintPage(QPainter& painter, QSizeF page);
  void PaintMeasurement(QPainter& painter) const;

  std::shared_ptr<const PlanData> plan_;
  PlanTransform transform_;
  PlanLabels labels_;
  PlanExtras extras_;
  QString sheet_title_;
  bool measuring_ = false;
  std::optional<size_t> measure_from_, measure_to_;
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
