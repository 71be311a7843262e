#include "tools/tool_io.h"

#include <fcntl.h>
#include <unistd.h>

namespace pqv::cli {

void PrepareStandardStreams() {}

bool IsTerminal(int fd) { return isatty(fd) == 1; }

// A terminal takes UTF-8 and code page 936 bytes alike as they are.
bool WriteShown(int fd, std::string_view bytes, TextEncoding) { return WriteAll(fd, bytes); }

std::FILE* OpenForReading(const std::filesystem::path& path) { return std::fopen(path.c_str(), "rb"); }

int OpenForWriting(const std::filesystem::path& path) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

bool SyncToDisk(int fd) { return fsync(fd) == 0; }

}  // namespace pqv::cli
