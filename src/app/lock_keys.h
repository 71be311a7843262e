// The state of the Caps Lock, Num Lock and Scroll Lock keys, as far as the
// platform tells it: Windows and X11 tell all three at any time; Wayland tells
// Caps Lock and Num Lock with each key the window receives, Scroll Lock never.
#pragma once

#include <optional>

namespace pqv {

// Each key: on, off, or empty while the platform has not told.
struct LockKeys {
  std::optional<bool> caps;
  std::optional<bool> num;
  std::optional<bool> scroll;
};

// Asks the platform (call on the user-interface thread, with the application
// running).
LockKeys QueryLockKeys();

}  // namespace pqv
