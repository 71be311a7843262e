#include "export/text_output_file.h"

#include <filesystem>
#include <system_error>

namespace pqv {
namespace {

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace

bool TextOutputFile::Open(const std::string& path, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  const fs::file_status status = fs::status(PathOf(path), ignored);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    *error = "无法写入 " + path + "：它不是普通文件 (是文件夹或设备)";
    return false;
  }
  path_ = path;
  part_ = path + ".part";
  out_.open(PathOf(part_), std::ios::binary | std::ios::trunc);
  if (!out_) {
    *error = "无法创建 " + part_;
    return false;
  }
  open_ = true;
  return true;
}

bool TextOutputFile::Commit(std::string* error) {
  out_.close();
  if (out_.fail()) {
    *error = "无法写完 " + path_ + "：磁盘已满或没有写入权限？";
    return false;
  }
  std::error_code failure;
  std::filesystem::rename(PathOf(part_), PathOf(path_), failure);
  if (failure) {
    *error = "无法把 " + part_ + " 改名为 " + path_ + "：" + failure.message();
    return false;
  }
  open_ = false;
  return true;
}

TextOutputFile::~TextOutputFile() {
  if (!open_) return;
  out_.close();
  std::error_code ignored;
  std::filesystem::remove(PathOf(part_), ignored);
}

}  // namespace pqv
