// The plan of a transformation's common points: each point where the target
// has it, and its residual as an arrow, drawn to a scale of its own (said in
// the corner) so that millimetres show on a site of hundreds of metres.
#pragma once

#include <QString>
#include <QWidget>
#include <vector>

namespace pqv {

struct ResidualArrow {
  QString name;
  double east = 0, north = 0;  // metres
  double de = 0, dn = 0;       // metres
  bool used = true, marked = false;
};

class ResidualPlan : public QWidget {
  Q_OBJECT

 public:
  explicit ResidualPlan(QWidget* parent = nullptr);

  void SetArrows(std::vector<ResidualArrow> arrows);
  const std::vector<ResidualArrow>& Arrows() const { return arrows_; }
  // How many times an arrow is drawn longer than the residual, as last painted.
  double ArrowScale() const { return arrow_scale_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<ResidualArrow> arrows_;
  double arrow_scale_ = 0;
};

}  // namespace pqv
