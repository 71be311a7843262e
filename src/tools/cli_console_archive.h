// The archive of transfers as pqv120-cli keeps it: its message that the
// archive cannot be written goes to standard error, clear of the progress line,
// and waits for nobody.
#pragma once

#include <cstdio>
#include <string>

#include "archive/archive.h"
#include "archive/archive_location.h"
#include "tools/tool_progress_line.h"

namespace pqv::cli {

inline archive::Archive ConsoleArchive(const char* command, ProgressLine& progress_line) {
  return archive::Archive(archive::DefaultArchivePath(), [command, &progress_line](const std::string& message) {
    progress_line.Pause();
    std::fprintf(stderr, "pqv120-cli %s: %s\n", command, message.c_str());
    progress_line.Resume();
  });
}

}  // namespace pqv::cli
