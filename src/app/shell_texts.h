// The shell's own texts, exactly as the user sees them (UTF-8).
#pragma once

namespace pqv::text {

inline constexpr const char* kAppTitle = "PQV120";  // caption of the framework's boxes
inline constexpr const char* kWindowTitle = "岚曜全站仪传输软件";
inline constexpr const char* kUntitled = "无标题";
inline constexpr const char* kUntitledFileName = "无标题.txt";  // what Save proposes for it
inline constexpr const char* kNoticeCaption = "TQX全站仪提醒您";
inline constexpr const char* kUnsavedTextQuestion = "文本尚未存盘,是否继续?";
inline constexpr const char* kSaveChangesQuestion = "将改动保存到 %1？";
inline constexpr const char* kFileTooLarge = "该文件太大，无法打开。";
inline constexpr const char* kCannotOpenFile = "无法打开文件“%1”。";
inline constexpr const char* kCannotSaveFile = "无法保存文件“%1”。";
inline constexpr const char* kTooLargeToReopenQuestion =
    "该文本有 %1 字节, 本程序最多打开 %2 字节的文件: 保存后将无法再用本程序打开它。是否仍然保存?";
inline constexpr const char* kTransferRunningQuestion = "正在传输数据。是否停止传输并退出?";

// The status bar when a key, a paste or a drop is refused.
inline constexpr const char* kTypingAtLimit =
    "未输入: 文本最多 %1 字节, 现有 %2 字节, 放不下这 %3 字节";
inline constexpr const char* kTypingAtProgramSize =
    "未输入: 这段文本由程序放入时为 %1 字节, 修改不能使它超过这个长度 (现有 %2 字节, 放不下这 %3 字节)";
inline constexpr const char* kTypingReadOnly = "未输入: 下传数据时文本只读";

// The status bar while transfers run, and after the stop button.
inline constexpr const char* kStopTransfer = "停止";
inline constexpr const char* kStopTransferTip = "停止正在进行的传输";
inline constexpr const char* kTransfersRunning = " (共 %1 个传输)";
inline constexpr const char* kTransferStopped = "传输已停止";

// The filter of the open and save dialogs, in shell_texts_posix.cpp and
// shell_texts_win32.cpp.
extern const char* const kFileFilter;

}  // namespace pqv::text
