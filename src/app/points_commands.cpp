/*
 * Carries out the commands on the points of the window: the plan dock, the export and import of
 * point files, and the conversions between a code table and feature codes. The constructor adds
 * the menu items and the hidden dock, and OnCommand passes a command's id to its handler. The
 * handlers share the dock, which supplies the plan, the chosen kind, the code table and the path
 * of the data file. The dialogs' answers are stored as soon as OK is given, before they are
 * checked or used. Results go to the status line, while refusals and warnings go through Refuse.
 */
#include "app/points_commands.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QSettings>
#include <memory>
#include <string>

#include "app/code_table_box.h"
#include "app/dialogs.h"
#include "app/frame_ui.h"
#include "app/points_file_dialogs.h"
#include "app/points_plan_data.h"
#include "app/points_plan_dock.h"
#include "app/pqv120_view.h"
#include "app/shell_texts.h"
#include "app/start_folder.h"
#include "archive/export_file.h"
#include "export/output_target.h"
#include "kinds/command_ids.h"
#include "settings/comm_settings_store.h"

namespace pqv {
namespace {

QString JoinLines(const std::vector<std::string>& lines) {
  QStringList list;
  for (const std::string& line : lines) list << QString::fromStdString(line);
  return list.join(u'\n');
}

// East and north of the first coordinate line, "" where it has none.
std::pair<QString, QString> FirstEastNorth(const std::string& text) {
  // Coordinate lines hold name, code, east, north and height, so "1,,500000.000,3500000.000,"
  // gives fields 2 and 3. Without a CR, find returns npos and substr takes the whole text.
  const QStringList fields = QString::fromStdString(text.substr(0, text.find('\r'))).split(u',');
  if (fields.size() < 4) return {};
  return {fields[2], fields[3]};
}

}  // namespace

PointsCommands::PointsCommands(QMainWindow& frame, CPQV120View& view, Dialogs& dialogs, FrameUi& ui)
    : QObject(&frame),
      run_export_dialog(&RunPointExportDialog),
      run_import_dialog(&RunPointImportDialog),
      frame_(frame),
      view_(view),
      dialogs_(dialogs),
      ui_(ui),
      dock_(new PointsPlanDock(view, view.Window(), dialogs, &frame)) {
  ui_.AppendMenuItem(Popup::kFile, cmd::kFileExportPoints, QString::fromUtf8(kExportPointsMenuText),
                     QString::fromUtf8(kExportPointsPrompt));
  // The false leaves out the separator, which stands only before the first item added to a menu.
  ui_.AppendMenuItem(Popup::kFile, cmd::kFileImportPoints, QString::fromUtf8(kImportPointsMenuText),
                     QString::fromUtf8(kImportPointsPrompt), false);
  ui_.AppendMenuItem(Popup::kFile, cmd::kFileCodeTableToFeatureCodes,
                     QString::fromUtf8(kTableToFeaturesMenuText), QString::fromUtf8(kTableToFeaturesPrompt),
                     false);
  ui_.AppendMenuItem(Popup::kFile, cmd::kFileFeatureCodesToCodeTable,
                     QString::fromUtf8(kFeaturesToTableMenuText), QString::fromUtf8(kFeaturesToTablePrompt),
                     false);
  ui_.AppendMenuItem(Popup::kView, cmd::kViewPointsPlan, QString::fromUtf8(kPointsPlanMenuText),
                     QString::fromUtf8(kPointsPlanPrompt));

  // An empty text from the dock means it has nothing more to say, so the idle line comes back.
  connect(dock_, &PointsPlanDock::statusText, this, [this](const QString& text) {
    if (text.isEmpty()) ui_.ShowIdle(); else ui_.ShowMessage(text);
  });
  frame_.addDockWidget(Qt::RightDockWidgetArea, dock_);
  dock_->hide();
  // The item's check mark follows the dock, however it is shown or closed.
  QAction* plan_item = ui_.Action(cmd::kViewPointsPlan);
  plan_item->setCheckable(true);
  plan_item->setChecked(false);
  // The dock is asked rather than the signal's argument: Qt also reports a dock as not visible
  // when another tab covers it, and the item should stay checked then.
  connect(dock_, &QDockWidget::visibilityChanged, plan_item,
          [this, plan_item] { plan_item->setChecked(!dock_->isHidden()); });
}

bool PointsCommands::OnCommand(int id) {
  switch (id) {
    case cmd::kViewPointsPlan:
      OnViewPointsPlan();
      return true;
    case cmd::kFileExportPoints:
      OnExportPoints();
      return true;
    case cmd::kFileImportPoints:
      OnImportPoints();
      return true;
    case cmd::kFileCodeTableToFeatureCodes:
      OnCodeTableToFeatureCodes();
      return true;
    case cmd::kFileFeatureCodesToCodeTable:
      OnFeatureCodesToCodeTable();
      return true;
    default:
      return false;
  }
}

void PointsCommands::OnViewPointsPlan() {
  // isHidden tells whether the dock itself was hidden, whatever the state of the frame, so this
  // toggles it even before the frame is on screen.
  dock_->setVisible(dock_->isHidden());
  if (!dock_sized_ && !dock_->isHidden() && !dock_->isFloating()) {
    // Room for a plan beside the text, the first time it is shown.
    dock_sized_ = true;
    // Nine twentieths of the frame: 1000 pixels give the dock 450. This is done once, so a width
    // the user sets later is kept; a first showing as a floating window does not use it up.
    frame_.resizeDocks({dock_}, {frame_.width() * 9 / 20}, Qt::Horizontal);
  }
  // A triggered checkable action flips its own mark, but a command that arrives by id alone does
  // not. Setting the mark from the dock makes both ways end alike.
  ui_.Action(cmd::kViewPointsPlan)->setChecked(!dock_->isHidden());
}

// document_path may be unset; the empty name then stands for a text with no file behind it.
QString PointsCommands::DataFile() const { return dock_->document_path ? dock_->document_path() : QString(); }

// Also used for warnings after a finished export and notes after an import, so a call does not
// mean that the command failed.
void PointsCommands::Refuse(const QString& text, const QString& detail) {
  view_.ShowNotice(text, detail);
}

void PointsCommands::OnExportPoints() {
  // The points as the plan shows them, in the kind chosen there; read now
  // where the plan is hidden or not yet up to date.
  std::shared_ptr<const PlanData> plan = dock_->CurrentPlan();
  // The shared pointer is held through the whole dialog loop, so every attempt writes the points
  // read here, whatever the dock reads meanwhile.
  if (!plan) plan = ReadPlanData(view_.Window().Text(), dock_->ChosenKind(), dock_->CodeTables().Table());
  if (plan->Empty()) {
    Refuse(QStringLiteral("窗口中没有可以导出的点位"), QString::fromStdString(plan->no_points));
    return;
  }
  std::unique_ptr<QSettings> store = OpenProgramStore();
  PointExportChoice choice = LoadPointExportChoice(*store);
  // With field/day1.txt open and DXF as the format this offers field/day1.dxf; with no data file
  // the path used last is offered again.
  choice.path = SuggestedExportPath(choice.path, DataFile(), choice.format);
  // What is refused, or not to be replaced, goes back to the dialog with the
  // answers as they were, for the user to correct.
  while (run_export_dialog(&frame_, &choice)) {
    SavePointExportChoice(choice, *store);
    if (ExportTo(*plan, choice)) return;
  }
}

// Nothing is written before ExportPoints, and the question about replacing comes only after the
// answers and the path are accepted. Each false brings the dialog back.
bool PointsCommands::ExportTo(const PlanData& plan, const PointExportChoice& choice) {
  ExportOptions options;
  QString error;
  if (!ToExportOptions(choice, &options, &error)) {
    Refuse(error);
    return false;
  }
  const std::string path = choice.path.toStdString();
  OutputTarget target;
  std::string refusal;
  if (!PlanOutputTarget(path, choice.format, &target, &refusal)) {
    Refuse(QStringLiteral("无法导出到该文件"), QString::fromStdString(refusal));
    return false;
  }
  if (!ConfirmReplacing(ExistingOutputFiles(target))) return false;
  if (FormatHoldsLines(choice.format)) options.lines = plan.lines;
  ExportResult result = ExportPoints(plan.set.points, path, options);
  if (!result.ok) {
    Refuse(QStringLiteral("导出点位失败"), QString::fromStdString(result.message));
    return false;
  }
  // front() relies on a successful result naming at least one file; where a format writes a set,
  // the first stands for all.
  const QString where = QDir::toNativeSeparators(QString::fromStdString(result.files.front()));
  const QString done = options.lines.empty()
                           ? QStringLiteral("已导出 %1 个点位到 %2").arg(result.written).arg(where)
                           : QStringLiteral("已导出 %1 个点位和 %2 条连线到 %3")
                                 .arg(result.written)
                                 .arg(options.lines.size())
                                 .arg(where);
  ui_.ShowMessage(done);
  // Warnings do not undo the export: the file is written, so the dialog must not come back.
  if (!result.warnings.empty()) Refuse(done, JoinLines(result.warnings));
  return true;
}

bool PointsCommands::ConfirmReplacing(const std::vector<std::string>& existing) {
  if (existing.empty()) return true;
  QStringList files;
  for (const std::string& file : existing) files << QDir::toNativeSeparators(QString::fromStdString(file));
  const QString text = files.size() == 1 ? QStringLiteral("文件已存在, 要替换它吗?")
                                         : QStringLiteral("这些文件已存在, 要替换它们吗?");
  MessageBoxRequest question{QString::fromUtf8(text::kNoticeCaption), text, MessageButtons::kYesNo,
                             MessageIcon::kNone, files.join(u'\n')};
  // Only a plain Yes replaces files; any other answer leaves them alone.
  return dialogs_.ShowMessage(&frame_, question) == MessageAnswer::kYes;
}

bool PointsCommands::AskXIsNorth(const ImportResult& result) {
  // The result was read with X as north. For X 3500000 and Y 500000 it gives east 500000.000 and
  // north 3500000.000, and the text swaps the two for the other reading.
  const auto [east, north] = FirstEastNorth(result.text);
  const QString text =
      QStringLiteral("文件只有 X、Y 列, 点位和坐标系都不能说明哪一列向北。\n"
                     "按测量习惯 (X 向北), 第一个点为 东 %1, 北 %2;\n"
                     "反过来 (X 向东), 为 东 %2, 北 %1。\n"
                     "按测量习惯读吗? 选“否”则 X 作东坐标。")
          .arg(east, north);
  MessageBoxRequest question{QString::fromUtf8(text::kNoticeCaption), text, MessageButtons::kYesNo,
                             MessageIcon::kNone, {}};
  // Anything but No keeps the reading already made, since nothing is lost by it yet.
  return dialogs_.ShowMessage(&frame_, question) != MessageAnswer::kNo;
}

void PointsCommands::OnImportPoints() {
  std::unique_ptr<QSettings> store = OpenProgramStore();
  PointImportChoice choice = LoadPointImportChoice(*store);
  choice.browse_folder = StartFolder(DataFile(), choice.path.isEmpty() ? QString() : QFileInfo(choice.path).absolutePath());
  // Cancel leaves both the text and the remembered answers as they were. Unlike the export there
  // is no loop: a refusal below ends the command.
  if (!run_import_dialog(&frame_, &choice)) return;
  SavePointImportChoice(choice, *store);

  ImportOptions options;
  QString error;
  if (!ToImportOptions(choice, &options, &error)) {
    Refuse(error);
    return;
  }
  ImportResult result = ImportPoints(choice.path.toStdString(), options);
  if (result.ok && result.axes_in_doubt && !AskXIsNorth(result)) {
    // The file is read again from the start with X as east, and the new result replaces the first
    // one whole, its problems and notes included. The question is not asked twice.
    options.bare_axes = BareAxes::kXEast;
    result = ImportPoints(choice.path.toStdString(), options);
  }
  if (!result.ok) {
    Refuse(QStringLiteral("导入点位失败"), QString::fromStdString(result.message));
    return;
  }
  // Like a conversion: the guard only now, then the whole text replaced.
  if (!view_.ReplaceTextWith(result.text)) return;
  // Reached only when the new text is in the window; if the user keeps the unsaved text, the
  // command ends without a message.
  const QString done = QStringLiteral("已导入 %1 个点位").arg(result.points);
  ui_.ShowMessage(done);
  std::vector<std::string> said = result.problems;
  said.insert(said.end(), result.notes.begin(), result.notes.end());
  // Only problems are counted in the heading, while notes are just listed after them. One
  // unreadable line and one point without height give a count of 1 and both in the detail.
  if (!result.problems.empty()) {
    Refuse(QStringLiteral("%1; 有 %2 处未能导入或有改动").arg(done).arg(result.problems.size()), JoinLines(said));
  } else if (!said.empty()) {
    Refuse(done, JoinLines(said));
  }
}

void PointsCommands::OnCodeTableToFeatureCodes() {
  const CodeTable& table = *dock_->CodeTables().Table();
  // A table without entries counts as none chosen, so the window's text is never replaced by an
  // empty list.
  if (table.entries.empty()) {
    Refuse(QStringLiteral("没有选定编码表"), QStringLiteral("请在点位图的 编码表 中选择一个"));
    return;
  }
  // Like a conversion: the guard, then the whole text replaced.
  if (!view_.ReplaceTextWith(FeatureCodesOfTable(table))) return;
  ui_.ShowMessage(QStringLiteral("已把编码表的 %1 个编码作为特征码放入窗口").arg(table.entries.size()));
}

void PointsCommands::OnFeatureCodesToCodeTable() {
  const std::string table = CodeTableOfFeatureCodes(view_.Window().Text());
  // The converted table is read back to see whether it holds any code, before the user is asked
  // for a file.
  if (ReadCodeTable(table).table.entries.empty()) {
    Refuse(QStringLiteral("窗口中没有特征码"), QStringLiteral("特征码文本: 每行若干个编码, 以逗号分隔"));
    return;
  }
  const QString path = dialogs_.ChooseFileToSave(&frame_, QDir::home().filePath(QStringLiteral("编码表.csv")),
                                                 QStringLiteral("编码表 (*.csv);;所有文件 (*)"));
  if (path.isEmpty()) return;
  std::string error;
  if (!archive::WriteFileReplacing(path.toUtf8().toStdString(), table, &error)) {
    Refuse(QStringLiteral("无法保存编码表"), QString::fromStdString(error));
    return;
  }
  ui_.ShowMessage(QStringLiteral("已保存编码表 %1").arg(QDir::toNativeSeparators(path)));
}

}  // namespace pqv
