// Which program runs: what a program killed left behind (an archive entry
// left open, an export's temporary folder) is cleared by the next one.
#pragma once

namespace pqv {

long CurrentProcessId();
// True while a process with this id runs (on a system where it cannot be
// told, true: nothing is cleared under a running program).
bool ProcessRunning(long id);

}  // namespace pqv
