// The state of the Caps Lock, Num Lock and Scroll Lock keys, where the platform
// tells it.
#pragma once

#include <optional>

namespace pqv {

struct LockKeys {
  bool caps = false;
  bool num = false;
  bool scroll = false;
};

// Empty on platforms that do not tell the lock keys' state to a program.
std::optional<LockKeys> QueryLockKeys();

}  // namespace pqv
