// The dialog's plan of a transformation's common points: each point where the
// target has it, its name, and its residual as an arrow (residual_arrows.h),
// the scale said in the corner.
#pragma once

#include <QWidget>
#include <vector>

#include "app/residual_arrows.h"

namespace pqv {

class ResidualPlan : public QWidget {
  Q_OBJECT

 public:
  explicit ResidualPlan(QWidget* parent = nullptr);

  void SetArrows(std::vector<ResidualArrow> arrows);
  const std::vector<ResidualArrow>& Arrows() const { return arrows_; }
  // How many times an arrow is drawn longer than the residual.
  double ArrowScale() const { return ResidualArrowFactor(arrows_); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<ResidualArrow> arrows_;
};

}  // namespace pqv
