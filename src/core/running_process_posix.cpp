/*
 * Gives the process's own id and probes another id with a signal that is never delivered.
 */
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "core/running_process.h"

namespace pqv {

long CurrentProcessId() { return static_cast<long>(getpid()); }

bool ProcessRunning(long id) {
  // To kill, zero and negative ids mean process groups, not one process.
  if (id <= 0) return false;
  // Signal 0 just checks the target; EPERM means that the process exists but may not be signalled
  // by this user.
  return kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

}  // namespace pqv
