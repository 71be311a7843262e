/*
 * Merges a fixed list of commands with those of the instruments, uploads and data kinds into one
 * table ordered by popup. KindCommands gathers and sorts the latter, and BuildCommandTable puts
 * them after the fixed entries of their popup, with separators where groups change. CommandTable
 * builds this once, at its first call, and FindCommand searches the result, so both give out the
 * same entries.
 */
#include "app/command_table.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "kinds/command_ids.h"
#include "kinds/data_kinds.h"

namespace pqv {
namespace {

using enum Popup;
namespace c = cmd;

constexpr CommandEntry Separator(Popup popup) { return {popup, 0, "", ""}; }

// The framework's commands and the settings; the kinds' commands join them
// from the table of kinds.
constexpr CommandEntry kCommands[] = {
    {kFile, c::kFileNew, "新建(&N)\tCtrl+N", "建立新文档\n新建"},
    {kFile, c::kFileOpen, "打开(&O)...\tCtrl+O", "打开一个现有文档\n打开"},
    {kFile, c::kFileSave, "保存(&S)\tCtrl+S", "保存活动文档\n保存"},
    {kFile, c::kFileSaveAs, "另存为(&A)...", "将活动文档以一个新文件名保存\n另存为"},
    Separator(kFile),
    {kFile, c::kFilePrint, "打印(&P)...\tCtrl+P", "打印活动文档\n打印"},
    {kFile, c::kFilePrintPreview, "打印预览(&V)", "显示整页\n打印预览"},
    {kFile, c::kFilePageSetup, "打印设置(&R)...", "改变打印机及打印选项\n打印设置"},
    Separator(kFile),
    {kFile, c::kFileMru1, "最近文件", "打开该文档"},  // stands for the recent-file list
    Separator(kFile),
    {kFile, c::kAppExit, "退出(&X)", "退出应用程序；提示保存文档\n退出"},

    {kEdit, c::kEditUndo, "撤消(&U)\tCtrl+Z", "撤消最后一步操作\n撤消"},
    Separator(kEdit),
    {kEdit, c::kEditCut, "剪切(&T)\tCtrl+X", "剪切被选对象并将其置于剪贴板上\n剪切"},
    {kEdit, c::kEditCopy, "复制(&C)\tCtrl+C", "复制被选对象并将其置于剪贴板上\n复制"},
    {kEdit, c::kEditPaste, "粘贴(&P)\tCtrl+V", "插入剪贴板内容\n粘贴"},

    {kCommunication, c::kCommSettings, "通讯参数(&T)\tCtrl+T",
     "设置与全站仪之间的通讯参数\n通讯参数"},

    {kView, c::kViewToolbar, "工具栏(&T)", "显示或隐藏工具栏\n显隐工具栏"},
    {kView, c::kViewStatusBar, "状态栏(&S)", "显示或隐藏状态栏\n显隐状态栏"},

    {kHelp, c::kAppAbout, "关于岚曜全站仪传输软件(&A)...", "显示程序信息，版本号和版权\n关于"},
};

Popup PopupOf(KindMenu menu) {
  switch (menu) {
    case KindMenu::kCommunication: return kCommunication;
    case KindMenu::kConversion: return kConversion;
    case KindMenu::kNone: break;
  }
  return kNoMenu;
}

// Every kind's command: the downloads, the uploads, the conversions.
std::vector<KindCommand> KindCommands() {
  std::vector<KindCommand> commands;
  for (const Instrument& instrument : Instruments()) commands.push_back(instrument.download);
  for (const UploadKind& kind : UploadKinds()) commands.push_back(kind.command);
  for (const DataKind& kind : DataKinds()) {
    // An id of 0 means the kind brings no command; pushed on, it would read as a separator.
    if (kind.command.id != 0) commands.push_back(kind.command);
  }
  // In menu order; the commands of no menu keep the order above.
  std::stable_sort(commands.begin(), commands.end(), [](const KindCommand& a, const KindCommand& b) {
    // Menu counts first, then group, then order, so the commands of one group stand together,
    // which the separator test in BuildCommandTable relies on.
    return std::tuple(a.place.menu, a.place.group, a.place.order) <
           std::tuple(b.place.menu, b.place.group, b.place.order);
  });
  return commands;
}

std::vector<CommandEntry> BuildCommandTable() {
  const std::vector<KindCommand> kinds = KindCommands();
  std::vector<CommandEntry> table;
  for (Popup popup : {kFile, kEdit, kCommunication, kConversion, kView, kHelp, kNoMenu}) {
    bool opened = false;  // the popup has an item
    for (const CommandEntry& entry : kCommands) {
      if (entry.popup != popup) continue;
      table.push_back(entry);
      opened = true;
    }
    int group = 0;
    for (const KindCommand& command : kinds) {
      if (PopupOf(command.place.menu) != popup) continue;
      // A separator goes in where the group changes, but not as the first item of a popup. With
      // kCommSettings already in 通讯, a first kind of group 1 differs from the starting 0 and gets
      // one, while a kind of group 0 would follow directly. 转换 has no fixed entries, so its first
      // kind opens the popup without one, whatever its group.
      if (popup != kNoMenu && opened && command.place.group != group) table.push_back(Separator(popup));
      group = command.place.group;
      opened = true;
      table.push_back({popup, command.id, command.menu_text, command.prompt});
    }
  }
  return table;
}

}  // namespace

std::span<const CommandEntry> CommandTable() {
  // Not changed once built, so the span and the pointers from FindCommand stay valid until the
  // program ends.
  static const std::vector<CommandEntry> table = BuildCommandTable();
  return table;
}

const char* PopupTitle(Popup popup) {
  switch (popup) {
    case kFile: return "文件(&F)";
    case kEdit: return "编辑(&E)";
    case kCommunication: return "通讯(&C)";
    case kConversion: return "转换(&T)";
    case kView: return "查看(&V)";
    case kHelp: return "帮助(&H)";
    case kNoMenu: break;
  }
  return "";
}

const CommandEntry* FindCommand(int id) {
  // Separators have id 0 as well, so a search for 0 would return the first of them.
  if (id == 0) return nullptr;
  for (const CommandEntry& entry : CommandTable()) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

}  // namespace pqv
