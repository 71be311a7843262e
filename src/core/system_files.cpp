/*
 * Turns a failed write into the message the user reads. FailureOf sorts a standard library error
 * code into a cause and keeps the code's own text beside it. WriteFailureMessage then looks the
 * cause up in WordsFor and joins path, reason, advice and system text, so it also serves a
 * SystemFailure that came from LastSystemFailure.
 */
#include "core/system_files.h"

namespace pqv {
namespace {

struct Words {
  const char* why;
  const char* what_to_do;  // "" when there is nothing the user can do
};

Words WordsFor(FailureCause cause) {
  switch (cause) {
    case FailureCause::kDiskFull:
      return {"磁盘已满: 没有足够的空间保存该文件。", "请腾出磁盘空间, 或保存到另一个磁盘。"};
    case FailureCause::kTooLarge:
      return {"文件超出了系统允许的大小。", "请保存到另一个磁盘, 或把数据分成几个文件。"};
    case FailureCause::kDenied:
      return {"没有写入该位置的权限。", "请换一个文件夹, 或检查该文件是否只读。"};
    case FailureCause::kNoFolder:
      return {"找不到要保存到的文件夹。", "请先创建该文件夹, 或换一个位置。"};
    case FailureCause::kInUse:
      return {"该文件正被其他程序使用。", "请在其他程序中关闭它, 然后再试一次。"};
    case FailureCause::kOther:
      break;
  }
  return {"", ""};
}

}  // namespace

SystemFailure FailureOf(const std::error_code& error) {
  SystemFailure failure;
  failure.text = error.message();
  // Comparing with std::errc goes through the error's category, so a Windows system code matches
  // its portable meaning too. A code that matches no branch, such as io_error, keeps the default
  // kOther.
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
  std::string message = "无法写入 " + path;
  // The words are never null, so a first character of zero means empty. Without a reason the line
  // closes with a full stop: "无法写入 D:/site.dxf。"
  message += *words.why ? std::string(": ") + words.why : std::string("。");
  if (*words.what_to_do) message += std::string("\n") + words.what_to_do;
  return message + "\n系统信息: " + failure.text;
}

}  // namespace pqv
