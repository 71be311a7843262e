/*
 * Gives the process's own id and probes another id by opening it and looking at its handle without
 * waiting.
 */
#include <windows.h>

#include "core/running_process.h"

namespace pqv {

long CurrentProcessId() { return static_cast<long>(GetCurrentProcessId()); }

bool ProcessRunning(long id) {
  if (id <= 0) return false;
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
  // Access is denied to a process that exists, so this refusal counts as running.
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
  // A process handle becomes signalled when the process ends; a zero wait that times out therefore
  // means it still runs.
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

}  // namespace pqv
