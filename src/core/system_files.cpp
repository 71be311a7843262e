/*
 * Turns a system error into a cause and builds the message shown to the user for a failed write.
 * FailureOf sorts a standard error code into a FailureCause and keeps the system's text;
 * WriteFailureMessage looks up the words for that cause in WordsFor and adds the system's text at
 * the end. A cause without words of its own still gives a message with the path and the system's
 * text.
 */
#include "core/system_files.h"

#include "core/language_text.h"

namespace pqv {
namespace {

// Both texts are empty for kOther; WriteFailureMessage tests the English one to decide whether a
// part is left out.
struct Words {
  Text why;
  Text what_to_do;  // "" when there is nothing the user can do
};

Words WordsFor(FailureCause cause) {
  switch (cause) {
    case FailureCause::kDiskFull:
      return {{"The disk is full: there is not room enough to save the file.", "磁盘已满: 没有足够的空间保存该文件。"},
              {"Make room on the disk, or save to another disk.", "请腾出磁盘空间, 或保存到另一个磁盘。"}};
    case FailureCause::kTooLarge:
      return {{"The file is larger than the system allows.", "文件超出了系统允许的大小。"},
              {"Save to another disk, or part the data into several files.", "请保存到另一个磁盘, 或把数据分成几个文件。"}};
    case FailureCause::kDenied:
      return {{"There is no permission to write in that place.", "没有写入该位置的权限。"},
              {"Choose another folder, or see whether the file is read-only.", "请换一个文件夹, 或检查该文件是否只读。"}};
    case FailureCause::kNoFolder:
      return {{"The folder to save into is not there.", "找不到要保存到的文件夹。"},
              {"Create the folder first, or choose another place.", "请先创建该文件夹, 或换一个位置。"}};
    case FailureCause::kInUse:
      return {{"Another program is using the file.", "该文件正被其他程序使用。"},
              {"Close it in the other program, then try again.", "请在其他程序中关闭它, 然后再试一次。"}};
    case FailureCause::kOther:
      break;
  }
  return {{"", ""}, {"", ""}};
}

}  // namespace

SystemFailure FailureOf(const std::error_code& error) {
  SystemFailure failure;
  failure.text = error.message();
  // Comparing with std::errc goes by equivalence, not by raw number, so platform codes match where
  // their category maps them to these conditions. What matches none keeps kOther, and kInUse is
  // never set here.
  if (error == std::errc::no_space_on_device) {
    failure.cause = FailureCause::kDiskFull;
  } else if (error == std::errc::file_too_large) {
    failure.cause = FailureCause::kTooLarge;
  } else if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
             error == std::errc::read_only_file_system) {
    failure.cause = FailureCause::kDenied;
  } else if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) {
    failure.cause = FailureCause::kNoFolder;
  }
  return failure;
}

std::string WriteFailureMessage(const std::string& path, const SystemFailure& failure) {
  const Words words = WordsFor(failure.cause);
  // For kDenied and a.txt in English, the first line reads "cannot write a.txt: There is no
  // permission to write in that place.", followed by the advice and the system message. For kOther
  // it is just "cannot write a.txt." and the system message.
  std::string message = *words.why.english
                            ? Speak({"cannot write %1: %2", "无法写入 %1: %2"}, {path, Speak(words.why)})
                            : Speak({"cannot write %1.", "无法写入 %1。"}, {path});
  if (*words.what_to_do.english) message += "\n" + Speak(words.what_to_do);
  return message + Speak({"\nSystem message: %1", "\n系统信息: %1"}, {failure.text});
}

}  // namespace pqv
