#include "tools/tool_io.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <filesystem>

#include "core/system_files.h"
#include "core/utf8_path.h"
#include "tools/tool_visible_text.h"

namespace pqv::cli {

namespace {

// Why FILE is none to read, or "": a folder would be taken for a file of
// endless size, a device read without end.
std::string NotAFile(const std::string& path) {
  std::error_code failed;
  const std::filesystem::file_status status = std::filesystem::status(PathOfUtf8(path), failed);
  switch (status.type()) {
    case std::filesystem::file_type::directory:
      return path + ": is a folder, not a file";
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character:
      return path + ": is a device, not a file";
    case std::filesystem::file_type::socket:
      return path + ": is a socket, not a file";
    default:
      return "";
  }
}

}  // namespace

bool WriteVisible(int fd, std::string_view bytes, TextEncoding encoding) {
  if (!IsTerminal(fd)) return WriteShown(fd, bytes, encoding);
  return WriteShown(fd, VisibleControls(bytes), encoding);
}

bool ReadAllBytes(const std::string& path, std::string* bytes, std::string* error) {
  bool from_stdin = path.empty() || path == "-";
  if (!from_stdin) {
    *error = NotAFile(path);
    if (!error->empty()) return false;
  }
  std::FILE* file = from_stdin ? stdin : OpenForReading(PathOfUtf8(path));
  if (!file) {
    *error = path + ": " + LastSystemFailure().text;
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
  return std::fflush(stdout) == 0 && WriteVisible(STDOUT_FILENO, bytes, TextEncoding::kCp936);
}

bool PrintText(std::FILE* to, std::string_view utf8) {
  // After what stdio holds of the stream, so that the order stays.
  return std::fflush(to) == 0 && WriteVisible(fileno(to), utf8, TextEncoding::kUtf8);
}

bool Print(std::FILE* to, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return length >= 0 && PrintText(to, text);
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
