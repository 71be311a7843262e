// Notice of serial ports coming and going: udev's monitor on Linux
// (port_watch_posix.cpp), CM_Register_Notification on Windows
// (port_watch_win32.cpp). It says only that something changed; what did, the
// caller learns by listing the ports again.
#pragma once

#include <memory>
#include <string>

namespace pqv {

class PortWatch {
 public:
  // Watching from now; nullptr with *reason when the system refuses.
  static std::unique_ptr<PortWatch> Start(std::string* reason);
  virtual ~PortWatch() = default;

  // Waits up to timeout_ms for a port to come or go; true when one did (or
  // may have). Events that came meanwhile are taken with it.
  virtual bool Wait(int timeout_ms) = 0;
  // A descriptor that becomes readable on a change, for a caller's own event
  // loop (then Wait(0) takes the events); -1 where there is none, and the
  // caller asks Wait at intervals.
  virtual int Descriptor() const = 0;
};

}  // namespace pqv
