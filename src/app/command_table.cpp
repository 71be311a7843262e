#include "app/command_table.h"

#include "app/command_ids.h"

namespace pqv {
namespace {

using enum Popup;
namespace c = cmd;

constexpr CommandEntry Separator(Popup popup) { return {popup, 0, "", ""}; }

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
    Separator(kCommunication),
    {kCommunication, c::kDownloadTqx100, "下传TQX100数据(&C)\tCtrl+M",
     "从TQX100全站仪读取数据\n下传数据"},
    {kCommunication, c::kDownloadTqx250, "下传TQX200/250数据(&C)\tCtrl+N",
     "从TQX250全站仪读取数据\n下传数据"},
    Separator(kCommunication),
    {kCommunication, c::kUploadTqx100Coordinates, "上传TQX100坐标(&Z)\tCtrl+Z",
     "向TQX100全站仪发送ORTIQ格式坐标数据\n上传坐标"},
    {kCommunication, c::kUploadTqx250Coordinates, "上传TQX200/250坐标(&Y)\tCtrl+Y",
     "向TQX250全站仪发送ORTIQ格式坐标数据\n上传坐标"},
    Separator(kCommunication),
    {kCommunication, c::kUploadTqx100PointCodes, "上传TQX100 PCODE(&O)\tCtrl+O",
     "向全站仪发送文本格式PCODE数据\n上传PCODE"},
    {kCommunication, c::kUploadFeatureCodes, "上传TQX200/250特征码(&P)\tCtrl+P",
     "向全站仪发送文本格式特征码数据\n上传特征码"},
    {kCommunication, c::kUploadAlignment, "上传定线数据(&Q)\tCtrl+Q",
     "向全站仪发送定线横断面数据\n上传定线数据"},

    {kConversion, c::kConvertTqx100Coordinates, "ORTIQ坐标(TQX100)(&C)\tCtrl+C",
     "将当前TQX100数据转换成ORTIQ坐标格式"},
    {kConversion, c::kConvertTqx250Coordinates, "ORTIQ坐标(TQX200/250)(&K)\tCtrl+K",
     "将当前TQX250数据转换成ORTIQ坐标格式"},
    {kConversion, c::kConvertAngleDistance, "ORTIQ坐标(200/250边角数据)(&A)\tCtrl+A", ""},
    Separator(kConversion),
    {kConversion, c::kConvertPointCodes, "PCODE编码(TQX100)(&P)\tCtrl+P",
     "将当前数据转换为按行表示的PCODE格式"},

    {kView, c::kViewToolbar, "工具栏(&T)", "显示或隐藏工具栏\n显隐工具栏"},
    {kView, c::kViewStatusBar, "状态栏(&S)", "显示或隐藏状态栏\n显隐状态栏"},

    {kHelp, c::kAppAbout, "关于岚曜全站仪传输软件(&A)...", "显示程序信息，版本号和版权\n关于"},

    // The PQV900 commands: handled like the others, offered by no menu, button or key.
    {kNoMenu, c::kDownloadPqv900, "", "从PQV900全站仪读取数据\n下传数据"},
    {kNoMenu, c::kUploadPqv900Coordinates, "", "向PQV900全站仪发送ORTIQ格式坐标数据\n上传坐标"},
    {kNoMenu, c::kConvertPqv900Coordinates, "", "将当前PQV900数据转换成ORTIQ坐标格式"},
};

}  // namespace

std::span<const CommandEntry> CommandTable() { return kCommands; }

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
  if (id == 0) return nullptr;
  for (const CommandEntry& entry : kCommands) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

}  // namespace pqv
