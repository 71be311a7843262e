#include "tools/tool_io.h"

#include <fcntl.h>

namespace pqv::cli {

void PrepareStandardStreams() {}

// A terminal takes UTF-8 and code page 936 bytes alike as they are.
bool WriteShown(int fd, std::string_view bytes, TextEncoding) { return WriteAll(fd, bytes); }

int OpenForWriting(const std::string& path) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
}

}  // namespace pqv::cli
