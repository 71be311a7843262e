// 查看 › 点位图: the plan of the window's points in a window of its own, with
// its tools (fit, labels, save as image) and a line that tells the kind of
// data and the check's findings. It follows the text as it changes, a
// download included, and the text cursor; a click on a point moves the text
// cursor to its line.
#pragma once

#include <QTimer>
#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;

namespace pqv {

class CPQV120View;
class PlanView;

class PlanWindow : public QWidget {
  Q_OBJECT

 public:
  explicit PlanWindow(CPQV120View& view, QWidget* parent = nullptr);

  PlanView& Plan() { return *plan_; }
  // Reads the text again now rather than a moment after its last change.
  void ReadTextNow();
  const QListWidget& FindingList() const { return *findings_; }
  QComboBox& KindBox() { return *kinds_; }
  // Whether the text is to be read again in a moment.
  bool RereadPending() const { return reread_.isActive(); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowState();
  void FollowCursor();
  void SaveImage();

  CPQV120View& view_;
  PlanView* plan_;
  QLabel* state_;
  QListWidget* findings_;
  QComboBox* kinds_;  // the kind of data: told from the text, or chosen
  QTimer reread_;  // the text is read again this long after a change
};

}  // namespace pqv
