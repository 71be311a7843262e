// 查看 › 点位图: a dock beside the text window with the plan of its points.
// While it is shown it follows the text: every change (typing, a download, a
// conversion) schedules a read, at most one per short interval, on a thread
// of its own. Where the text fits several kinds the first is read and the
// others are offered; the line under the text cursor is marked, and
// clicking a point moves the text cursor to its line.
#pragma once

#include <QDockWidget>
#include <memory>
#include <optional>

#include "kinds/data_kinds.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTimer;

namespace pqv {

struct PlanData;
class ByteTextEdit;
class Dialogs;
class EditorTextWindow;
class PlanReader;
class PointsPlanView;

class PointsPlanDock : public QDockWidget {
  Q_OBJECT

 public:
  PointsPlanDock(ByteTextEdit& text, EditorTextWindow& window, Dialogs& dialogs,
                 QWidget* parent = nullptr);

  PointsPlanView& Plan() { return *plan_; }
  // What the line under the plan says: the kind, the counts, the findings.
  QString Summary() const;
  // A read of the text runs or waits.
  bool Reading() const;
  // The plan shown, when it is that of the text as it stands; else null.
  std::shared_ptr<const PlanData> CurrentPlan() const;
  // The kind the user chose where several fit; nullopt: the first that fits.
  std::optional<PointKind> ChosenKind() const { return chosen_; }
  void ChooseKind(std::optional<PointKind> kind);
  // Asks for a file name, then saves the plan there.
  void OnSavePlan();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ScheduleRead();
  void ReadNow();
  void ShowPlan();
  void FollowCursor();

  ByteTextEdit& text_;
  EditorTextWindow& window_;
  Dialogs& dialogs_;
  PointsPlanView* plan_;
  PlanReader* reader_;
  QTimer* delay_;
  QComboBox* kinds_;
  QCheckBox* name_labels_;
  QCheckBox* code_labels_;
  QCheckBox* height_labels_;
  QLabel* summary_;
  std::optional<PointKind> chosen_;
  bool stale_ = true;  // the text changed while the dock was hidden
};

// The kind's name in the plan's list.
QString PointKindLabel(PointKind kind);

}  // namespace pqv
