#include "tools/tool_io.h"

#include <fcntl.h>
#include <unistd.h>

namespace pqv::cli {

void PrepareStandardStreams() {}

std::FILE* OpenForReading(const std::filesystem::path& path) { return std::fopen(path.c_str(), "rb"); }

int OpenForWriting(const std::filesystem::path& path) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

bool SyncToDisk(int fd) { return fsync(fd) == 0; }

}  // namespace pqv::cli
