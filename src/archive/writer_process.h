// Which program writes an entry that is still open: a download that a
// program left open when it was killed is closed by the next one.
#pragma once

namespace pqv::archive {

long CurrentProcessId();
// True while a process with this id runs (on a system where it cannot be
// told, true: an entry is never closed under a running program).
bool ProcessRunning(long id);

}  // namespace pqv::archive
