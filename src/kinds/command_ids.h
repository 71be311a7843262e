// Command identifiers: every menu item, toolbar button and key sends one. This
// is the one list of them, the framework's, the program's own and those of the
// kinds of data (kinds/data_kinds.cpp gives each kind's command its id from
// here). A new command takes an id of kFreeIds and leaves it out of them.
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

// The commands of the kinds of data: the downloads, uploads and conversions,
// with the ids the menus have always had.
constexpr int kConvertTqx100Coordinates = 32771;
constexpr int kDownloadTqx100 = 32773;
constexpr int kUploadTqx100Coordinates = 32776;
constexpr int kUploadTqx100PointCodes = 32777;
constexpr int kConvertPointCodes = 32779;
constexpr int kUploadTqx250Coordinates = 32780;
constexpr int kUploadPqv900Coordinates = 32781;
constexpr int kConvertTqx250Coordinates = 32782;
constexpr int kConvertPqv900Coordinates = 32783;
constexpr int kDownloadTqx250 = 32784;
constexpr int kDownloadPqv900 = 32785;
constexpr int kUploadFeatureCodes = 32786;
constexpr int kUploadAlignment = 32787;
constexpr int kConvertAngleDistance = 32788;

// The program's own commands, handled by the view.
constexpr int kCommSettings = 32772;

// Which device each of COM1 to COM6 opens.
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

// 通讯 › 线路检测: what arrives, and which line setting is likely wrong.
constexpr int kLineCheck = 32806;

// The ids no command has yet, from and to, both included; the program's
// commands stay below the framework's 57344. app/command_table_test.cpp checks
// the commands of the menus and the kinds against them.
struct IdRange {
  int first;
  int last;
};
inline constexpr IdRange kFreeIds[] = {
    {32768, 32770}, {32774, 32775}, {32778, 32778}, {32789, 32799}, {32807, 32809}, {32812, 57343},
};

}  // namespace pqv::cmd
