/*
 * Finds out why a path cannot be read as a file, first from its type and then by opening it, and
 * returns an empty string when nothing is in the way.
 */
#include "export/input_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/language_text.h"
#include "core/utf8_path.h"

namespace pqv {

std::string WhyNotReadable(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path file = PathOfUtf8(path);
  std::error_code failed;
  // With an error_code this overload does not throw; a failure shows in the type and in failed.
  const fs::file_status status = fs::status(file, failed);
  const std::string cannot = Speak({"cannot read %1: ", "无法读取 %1: "}, {path});
  switch (status.type()) {
    case fs::file_type::regular:
      break;
    case fs::file_type::not_found:
      return cannot + Speak({"No such file.", "找不到该文件。"});
    case fs::file_type::directory:
      return cannot + Speak({"This is a folder, not a file.", "这是一个文件夹, 不是文件。"});
    case fs::file_type::block:
    case fs::file_type::character:
      return cannot + Speak({"This is a device, not a file.", "这是一个设备, 不是文件。"});
    default:
      // Either the status could not be had, and the system's message tells why, or the type is
      // another one, such as a pipe or socket.
      return cannot + (failed ? failed.message() : Speak({"This is not a plain file.", "这不是一个普通文件。"}));
  }
  // The type says nothing of access, so the file is opened once for a trial.
  if (!std::ifstream(file, std::ios::binary)) return cannot + Speak({"Permission denied: the file cannot be read.", "没有读取该文件的权限。"});
  return "";
}

}  // namespace pqv
