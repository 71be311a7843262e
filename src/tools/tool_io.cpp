#include "tools/tool_io.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pqv::cli {

bool ReadAllBytes(const std::string& path, std::string* bytes, std::string* error) {
  bool from_stdin = path.empty() || path == "-";
  std::FILE* file = from_stdin ? stdin : std::fopen(path.c_str(), "rb");
  if (!file) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  bytes->clear();
  // A file's size is known: read it into a string of that size, not one that
  // doubles as it fills (a pipe grows as it must).
  if (!from_stdin && std::fseek(file, 0, SEEK_END) == 0) {
    long size = std::ftell(file);
    if (size > 0) bytes->reserve(static_cast<size_t>(size));
    std::rewind(file);
  }
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes->append(buffer, n);
  bool failed = std::ferror(file);
  if (!from_stdin) std::fclose(file);
  if (failed) {
    *error = (from_stdin ? std::string("standard input") : path) + ": read error";
    return false;
  }
  return true;
}

bool WriteStdout(const std::string& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
         std::fflush(stdout) == 0;
}

bool WriteAll(int fd, std::string_view bytes) {
  // In pieces that Windows' write, which counts in unsigned int, takes whole.
  constexpr std::size_t kPiece = 1 << 30;
  while (!bytes.empty()) {
    auto piece = static_cast<unsigned>(std::min(bytes.size(), kPiece));
    auto n = ::write(fd, bytes.data(), piece);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace pqv::cli
