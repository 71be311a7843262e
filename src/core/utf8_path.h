// Paths as GDAL and the program's messages take them: UTF-8 on every platform.
#pragma once

#include <filesystem>
#include <string>

namespace pqv {

inline std::filesystem::path PathOfUtf8(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// With '/' between folders, as GDAL builds the names of a file's siblings.
inline std::string Utf8OfPath(const std::filesystem::path& path) {
  const std::u8string name = path.generic_u8string();
  return std::string(name.begin(), name.end());
}

}  // namespace pqv
