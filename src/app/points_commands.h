// The commands of the window's points: 查看 › 点位图 (the plan in a dock beside
// the text), 文件 › 导出点位 and 文件 › 导入点位, and between the plan's code
// table and the instrument's feature codes, 文件 › 编码表转为特征码 and
// 文件 › 特征码存为编码表. Their menu items are appended after the existing
// items of those menus.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "app/points_file_choices.h"

class QMainWindow;

namespace pqv {

class CPQV120View;
class Dialogs;
class FrameUi;
class PointsPlanDock;
struct PlanData;

// Menu texts and prompts of the three commands.
inline constexpr const char* kPointsPlanMenuText = "点位图(&P)";
inline constexpr const char* kPointsPlanPrompt = "显示窗口中点位的平面图\n点位图";
inline constexpr const char* kExportPointsMenuText = "导出点位(&E)...";
inline constexpr const char* kExportPointsPrompt = "将窗口中的点位导出为CAD或GIS文件\n导出点位";
inline constexpr const char* kImportPointsMenuText = "导入点位(&I)...";
inline constexpr const char* kImportPointsPrompt =
    "从CAD或GIS文件读取点位, 作为ORTIQ坐标放入窗口\n导入点位";

inline constexpr const char* kTableToFeaturesMenuText = "编码表转为特征码(&F)";
inline constexpr const char* kTableToFeaturesPrompt =
    "将点位图所选编码表的编码作为特征码文本放入窗口, 供上传特征码\n编码表转为特征码";
inline constexpr const char* kFeaturesToTableMenuText = "特征码存为编码表(&T)...";
inline constexpr const char* kFeaturesToTablePrompt =
    "将窗口中的特征码文本存为编码表 (每个编码为点, 再标出线编码)\n特征码存为编码表";

class PointsCommands : public QObject {
  Q_OBJECT

 public:
  PointsCommands(QMainWindow& frame, CPQV120View& view, Dialogs& dialogs, FrameUi& ui);

  // The commands; false for any other.
  bool OnCommand(int id);
  void OnViewPointsPlan();
  void OnExportPoints();
  void OnImportPoints();
  void OnCodeTableToFeatureCodes();
  void OnFeatureCodesToCodeTable();

  PointsPlanDock& PlanDock() { return *dock_; }

  // The dialogs, replaceable for the tests: true and the answers in *choice after OK.
  std::function<bool(QWidget*, PointExportChoice*)> run_export_dialog;
  std::function<bool(QWidget*, PointImportChoice*)> run_import_dialog;

 private:
  void Refuse(const QString& text, const QString& detail = {});
  // The file of the window's text, or empty.
  QString DataFile() const;
  // One export with the dialog's answers: true when written, false when
  // refused or not to replace what is there (said to the user).
  bool ExportTo(const PlanData& plan, const PointExportChoice& choice);
  // Asks before files that are there are replaced; true when there are none.
  bool ConfirmReplacing(const std::vector<std::string>& existing);
  // Bare X and Y left in doubt: shows the first point read both ways round;
  // true when the user takes X as north.
  bool AskXIsNorth(const ImportResult& result);

  QMainWindow& frame_;
  CPQV120View& view_;
  Dialogs& dialogs_;
  FrameUi& ui_;
  PointsPlanDock* dock_;
  bool dock_sized_ = false;
};

}  // namespace pqv
