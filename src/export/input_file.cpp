/*
 * Tells in words why a path cannot be imported, or returns an empty text when it can. The kind of
 * file is checked first, then whether it opens.
 */
#include "export/input_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/utf8_path.h"

namespace pqv {

std::string WhyNotReadable(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path file = PathOfUtf8(path);
  std::error_code failed;
  // Follows symbolic links and does not throw; other failures reach the default case with the
  // system's message.
  const fs::file_status status = fs::status(file, failed);
  const std::string cannot = "无法读取 " + path + ": ";
  switch (status.type()) {
    case fs::file_type::regular:
      break;
    case fs::file_type::not_found:
      return cannot + "找不到该文件。";
    case fs::file_type::directory:
      return cannot + "这是一个文件夹, 不是文件。";
    case fs::file_type::block:
    case fs::file_type::character:
      return cannot + "这是一个设备, 不是文件。";
    default:
      return cannot + (failed ? failed.message() : std::string("这不是一个普通文件。"));
  }
  // The status can be known without the right to read, so only opening the file shows that.
  if (!std::ifstream(file, std::ios::binary)) return cannot + "没有读取该文件的权限。";
  return "";
}

}  // namespace pqv
