#include "tools/tool_io.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "core/win32_api.h"

namespace pqv::cli {
namespace {

// A console, as opposed to a pipe or a file: it takes characters, in UTF-16,
// whatever code page it is set to (which stays as the user had it).
HANDLE ConsoleOf(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

bool WriteConsoleAll(HANDLE console, std::u16string_view text) {
  while (!text.empty()) {
    // In pieces the console takes whole, never parting a surrogate pair.
    std::size_t piece = std::min<std::size_t>(text.size(), 8192);
    if (piece < text.size() && text[piece - 1] >= 0xD800 && text[piece - 1] <= 0xDBFF) --piece;
    DWORD written = 0;
    if (!WriteConsoleW(console, text.data(), static_cast<DWORD>(piece), &written, nullptr) ||
        written == 0) {
      errno = EIO;
      return false;
    }
    text.remove_prefix(written);
  }
  return true;
}

// The code page a program reading a pipe or a file of text expects (more,
// type, Notepad, a batch file): the console's, or the ANSI code page where the
// tool has no console.
UINT TextCodePage() {
  const UINT console = GetConsoleOutputCP();
  return console != 0 ? console : GetACP();
}

// The tools' own text for a pipe or a file: in that code page, each line
// ending in CR LF. PQV120_UTF8=1 keeps it as it is (UTF-8, LF), for scripts.
std::string ForPipeOrFile(std::string_view utf8) {
  static const bool keep_utf8 = [] {
    const char* value = std::getenv("PQV120_UTF8");
    return value != nullptr && std::string_view(value) == "1";
  }();
  if (keep_utf8) return std::string(utf8);
  std::string lines;
  lines.reserve(utf8.size() + utf8.size() / 16);
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\n' && (i == 0 || utf8[i - 1] != '\r')) lines += '\r';
    lines += utf8[i];
  }
  const UINT code_page = TextCodePage();
  if (code_page == CP_UTF8) return lines;
  const std::wstring wide = WideFromUtf8(lines);
  if (wide.empty()) return lines;
  const int length = static_cast<int>(wide.size());
  const int size = WideCharToMultiByte(code_page, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return lines;
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(code_page, 0, wide.data(), length, text.data(), size, nullptr, nullptr);
  return text;
}

}  // namespace

void PrepareStandardStreams() {
  // The messages too: a line of them ends as on every platform, and a console
  // shows a bare LF as a line break all the same.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

bool IsTerminal(int fd) { return ConsoleOf(fd) != nullptr; }

bool WriteShown(int fd, std::string_view bytes, TextEncoding encoding) {
  const HANDLE console = ConsoleOf(fd);
  if (!console) return WriteAll(fd, encoding == TextEncoding::kUtf8 ? ForPipeOrFile(bytes) : std::string(bytes));
  // What waits of a character split between writes, for each console stream.
  static std::mutex mutex;
  static std::map<int, ConsoleText> texts;
  std::lock_guard lock(mutex);
  return WriteConsoleAll(console, texts[fd].Take(bytes, encoding));
}

std::FILE* OpenForReading(const std::filesystem::path& path) { return _wfopen(path.c_str(), L"rb"); }

int OpenForWriting(const std::filesystem::path& path) {
  return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
}

bool SyncToDisk(int fd) { return _commit(fd) == 0; }

}  // namespace pqv::cli
