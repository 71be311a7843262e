// The check of the archive that a program makes before it writes into it:
// the window at its start, pqv120-cli before a transfer it keeps. It tells
// the user, in the same words everywhere, when entries were changed or
// removed, the file was emptied or replaced, or it is damaged (then moved
// aside and a new one begun).
#pragma once

#include <string>

namespace pqv::archive {

enum class CheckDepth {
  // Every entry's bytes and the chain, then the head kept outside: the
  // window, on a thread of its own.
  kWhole,
  // Only the head kept outside against the file's: a transfer of
  // pqv120-cli, which is not to wait for a large archive to be read.
  kHead,
};

// What to tell the user of the archive at path (made when missing, as the
// transfer would make it), or empty when there is nothing to tell.
std::string CheckAtStart(const std::string& path, CheckDepth depth);

}  // namespace pqv::archive
