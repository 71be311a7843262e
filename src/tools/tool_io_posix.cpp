#include "tools/tool_io.h"

#include <fcntl.h>

namespace pqv::cli {

void PrepareStandardStreams() {}

int OpenForWriting(const std::string& path) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
}

}  // namespace pqv::cli
