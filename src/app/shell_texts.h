// The shell's own texts, exactly as the user sees them (UTF-8).
#pragma once

namespace pqv::text {

inline constexpr const char* kAppTitle = "PQV120";  // caption of the framework's boxes
inline constexpr const char* kWindowTitle = "岚曜全站仪传输软件";
inline constexpr const char* kUntitled = "无标题";
// 文件 › 导出点位 and 文件 › 导入点位.
inline constexpr const char* kExportPointsMenuText = "导出点位(&E)...";
inline constexpr const char* kExportPointsPrompt = "将当前文本中的点位导出为 DXF、CSV、GeoJSON、KML、GeoPackage 或 Shapefile 文件\n导出点位";
inline constexpr const char* kImportPointsMenuText = "导入点位(&I)...";
inline constexpr const char* kImportPointsPrompt = "从 CSV、DXF、GeoJSON、GeoPackage 或 Shapefile 文件读入点位，成为ORTIQ坐标\n导入点位";
inline constexpr const char* kExportPointsTitle = "导出点位";
inline constexpr const char* kImportPointsTitle = "导入点位";
inline constexpr const char* kNoPointsToExport = "当前文本中没有可导出的点位";
inline constexpr const char* kExportFailed = "导出点位失败";
inline constexpr const char* kImportFailed = "导入点位失败";
inline constexpr const char* kPointsExported = "已导出 %1 个点位到 %2";
inline constexpr const char* kLinesWithoutPoints = "%1 行不是点位";
inline constexpr const char* kPointsImportedWithProblems = "已导入 %1 个点位；%2 处未能照原样导入";
// 查看 › 点位图 and its window.
inline constexpr const char* kPlanMenuText = "点位图(&M)";
inline constexpr const char* kPlanPrompt = "显示当前文本中点位的平面图\n点位图";
inline constexpr const char* kPlanWindowTitle = "点位图";
inline constexpr const char* kPlanFit = "全图";
inline constexpr const char* kPlanLabelName = "点名";
inline constexpr const char* kPlanLabelCode = "编码";
inline constexpr const char* kPlanLabelHeight = "高程";
inline constexpr const char* kPlanSaveImage = "保存图像...";
inline constexpr const char* kPlanKindAuto = "数据类型: 自动";
inline constexpr const char* kPointFileKindAuto = "自动 (由文本判断)";
inline constexpr const char* kPlanImageFilter = "PNG 图像 (*.png);;SVG 图形 (*.svg);;PDF 文档 (*.pdf)";
inline constexpr const char* kPlanState = "%1 个点，%2 行未读，%3 处检查发现 — %4";
inline constexpr const char* kNoticeCaption = "TQX全站仪提醒您";
inline constexpr const char* kUnsavedTextQuestion = "文本尚未存盘,是否继续?";
inline constexpr const char* kSaveChangesQuestion = "将改动保存到 %1？";
inline constexpr const char* kFileTooLarge = "该文件太大，无法打开。";
inline constexpr const char* kCannotOpenFile = "无法打开文件“%1”。";
inline constexpr const char* kCannotSaveFile = "无法保存文件“%1”。";
inline constexpr const char* kTooLargeToReopenQuestion =
    "该文本有 %1 字节, 本程序最多打开 %2 字节的文件: 保存后将无法再用本程序打开它。是否仍然保存?";
inline constexpr const char* kTransferRunningQuestion = "正在传输数据。是否停止传输并退出?";

// The status bar while transfers run, and after the stop button.
inline constexpr const char* kStopTransfer = "停止";
inline constexpr const char* kStopTransferTip = "停止正在进行的传输";
inline constexpr const char* kTransfersRunning = " (共 %1 个传输)";
inline constexpr const char* kTransferStopped = "传输已停止";

// The filter of the open and save dialogs. Elsewhere than on Windows "*.*"
// would hide every file without a dot in its name, so there it is "*".
#ifdef _WIN32
inline constexpr const char* kFileFilter = "所有文件 (*.*)";
#else
inline constexpr const char* kFileFilter = "所有文件 (*)";
#endif

}  // namespace pqv::text
