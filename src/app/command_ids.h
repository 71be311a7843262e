// Command identifiers: every menu item, toolbar button and key sends one.
#pragma once

namespace pqv::cmd {

// Framework commands.
constexpr int kFileNew = 57600;
constexpr int kFileOpen = 57601;
constexpr int kFileSave = 57603;
constexpr int kFileSaveAs = 57604;
constexpr int kFilePageSetup = 57606;  // printer set-up
constexpr int kFilePrint = 57607;
constexpr int kFilePrintPreview = 57609;
constexpr int kFileMru1 = 57616;  // recent files: 57616 .. 57619
constexpr int kFileMru4 = 57619;
constexpr int kEditCopy = 57634;
constexpr int kEditCut = 57635;
constexpr int kEditPaste = 57637;
constexpr int kEditUndo = 57643;
constexpr int kAppAbout = 57664;
constexpr int kAppExit = 57665;
constexpr int kNextPane = 57680;
constexpr int kPrevPane = 57681;
constexpr int kViewToolbar = 59392;
constexpr int kViewStatusBar = 59393;

// The program's own commands, handled by the view; those of the kinds of
// data (the downloads, uploads and conversions) come with their rows in
// kinds/data_kinds.cpp.
constexpr int kCommSettings = 32772;

// Only where ports have no COM names: which device each of COM1 to COM6 opens.
constexpr int kPortMapping = 32800;

// The points of the window: appended to the File and View menus.
constexpr int kViewPointsPlan = 32801;
constexpr int kFileExportPoints = 32802;
constexpr int kFileImportPoints = 32803;

// 查看 › 传输记录: the archive of transfers.
constexpr int kViewTransferLog = 32804;

// 转换 › 坐标变换: transformations fitted on common points.
constexpr int kTransformCoordinates = 32805;

// The code table and the instrument's feature codes: 文件 › 编码表转为特征码
// and 文件 › 特征码存为编码表.
constexpr int kFileCodeTableToFeatureCodes = 32810;
constexpr int kFileFeatureCodesToCodeTable = 32811;

}  // namespace pqv::cmd
