#include "tools/tool_io.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace pqv::cli {
namespace {

UINT g_console_output_code_page = 0;  // the console's own, given back at exit

void RestoreConsoleCodePage() { SetConsoleOutputCP(g_console_output_code_page); }

}  // namespace

void PrepareStandardStreams() {
  // The messages too: a line of them ends as on every platform, and a console
  // shows a bare LF as a line break all the same.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // The messages are UTF-8; a console set to code page 936 would show them garbled.
  if (UINT own = GetConsoleOutputCP(); own != 0 && own != CP_UTF8) {
    g_console_output_code_page = own;
    if (SetConsoleOutputCP(CP_UTF8)) std::atexit(RestoreConsoleCodePage);
  }
}

std::FILE* OpenForReading(const std::filesystem::path& path) { return _wfopen(path.c_str(), L"rb"); }

int OpenForWriting(const std::filesystem::path& path) {
  return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
}

bool SyncToDisk(int fd) { return _commit(fd) == 0; }

}  // namespace pqv::cli
