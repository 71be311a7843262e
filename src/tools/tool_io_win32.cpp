#include "tools/tool_io.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <map>
#include <mutex>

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
  if (!console) return WriteAll(fd, bytes);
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
