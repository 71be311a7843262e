// 查看 › 点位图: a dock beside the text window with the plan of its points.
// While it is shown it follows the text: every change (typing, a download, a
// conversion) schedules a read, at most one per short interval, on a thread
// of its own. Where the text fits several kinds the first is read and the
// others are offered; the line under the text cursor is marked, and
// clicking a point moves the text cursor to its line. Under the plan: the
// measurement between two points (测距), and the survey check's findings, a
// row each, a click on one selecting its point and line. The code table
// chosen (编码表) joins the points of its line codes into lines. While the
// dialog of transformations holds a fit, its common points and their
// residual arrows stand on the plan too.
#pragma once

#include <QDockWidget>
#include <functional>
#include <memory>
#include <optional>

#include "app/residual_arrows.h"
#include "kinds/data_kinds.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QListWidget;
class QVBoxLayout;
class QPrinter;
class QPushButton;
class QTimer;

namespace pqv {

struct PlanData;
class ByteTextEdit;
class Dialogs;
class EditorTextWindow;
class CodeTableBox;
class PlanReader;
class PointsPlanView;

class PointsPlanDock : public QDockWidget {
  Q_OBJECT

 public:
  PointsPlanDock(ByteTextEdit& text, EditorTextWindow& window, Dialogs& dialogs,
                 QWidget* parent = nullptr);
  ~PointsPlanDock() override;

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
  // Asks for a file name, then saves the plan there: in the data file's
  // folder and named after it, else in the folder last saved to.
  void OnSavePlan();
  // The print dialog, then the plan on the printer's page.
  void OnPrintPlan();
  // The path of the data file, empty when it has none.
  std::function<QString()> document_path;

  // The rows of the findings list; choosing one selects its point and line.
  QListWidget& Findings() { return *findings_; }
  void ChooseFinding(int row);
  // The measurement as shown and copied; empty before two points are chosen.
  QString MeasurementText() const;
  QPushButton& MeasureButton() { return *measure_; }
  QCheckBox& GridBox() { return *grid_; }
  QCheckBox& LegendBox() { return *legend_; }
  CodeTableBox& CodeTables() { return *codes_; }

  // The common points of a transformation and their residuals; none: the
  // dialog closed or holds no fit.
  void ShowResiduals(const std::vector<ResidualArrow>& arrows);
  const std::vector<ResidualArrow>& Residuals() const;

 signals:
  // For the status bar: the coordinates under the mouse; empty when it left the plan.
  void statusText(const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The dock's parts, each with what it does when used.
  QLayout* BuildTools();
  QLayout* BuildLabelRow();
  QWidget* BuildMeasurementRow();
  void BuildFindings(QVBoxLayout* column);
  // The plan follows the text; the text, the plan's clicks.
  void FollowTextAndPlan();
  void ScheduleRead();
  void ReadNow();
  void ShowPlan();
  void FollowCursor();
  void ShowFindings();
  // The summary's parts: the text's points, and the common points shown.
  QString TextSummary(const PlanData& plan) const;
  QString ResidualSummary(const PlanData& plan) const;
  void ShowMeasurement(size_t from, size_t to);
  // The plan's page is titled with the data file's name.
  QString SheetTitle() const;

  ByteTextEdit& text_;
  EditorTextWindow& window_;
  Dialogs& dialogs_;
  PointsPlanView* plan_;
  PlanReader* reader_;
  QTimer* delay_;
  QComboBox* kinds_;
  CodeTableBox* codes_;
  QCheckBox* name_labels_;
  QCheckBox* code_labels_;
  QCheckBox* height_labels_;
  QLabel* summary_;
  QPushButton* measure_;
  QCheckBox* grid_;
  QCheckBox* legend_;
  QWidget* measurement_row_;
  QLabel* measurement_;
  QListWidget* findings_;
  std::uint64_t findings_of_ = 0;  // the serial of the plan whose findings are listed
  QString last_folder_;
  std::unique_ptr<QPrinter> printer_;
  std::optional<PointKind> chosen_;
  bool stale_ = true;  // the text changed while the dock was hidden
};

// The kind's name in the plan's list.
QString PointKindLabel(PointKind kind);

}  // namespace pqv
