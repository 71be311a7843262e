// The archive of transfers as pqv120-cli keeps it: its messages (the archive
// cannot be written, entries were lost) go to standard error, clear of the
// progress line, and wait for nobody.
#pragma once

#include <cstdio>
#include <string>

#include "archive/archive.h"
#include "archive/archive_location.h"
#include "archive/start_check.h"
#include "tools/tool_io.h"
#include "tools/tool_progress_line.h"

namespace pqv::cli {

inline archive::Archive ConsoleArchive(const char* command, ProgressLine& progress_line) {
  return archive::Archive(archive::DefaultArchivePath(), [command, &progress_line](const std::string& message) {
    progress_line.Pause();
    Print(stderr, "pqv120-cli %s: %s\n", command, message.c_str());
    progress_line.Resume();
  });
}

// Before a transfer is kept: what the window's check at its start says of
// entries removed, the file emptied or replaced, told once.
inline void CheckBeforeKeeping(archive::Archive& archive) {
  const std::string said = archive::CheckAtStart(archive.Path(), archive::CheckDepth::kHead);
  if (!said.empty()) archive.Tell(said);
}

}  // namespace pqv::cli
