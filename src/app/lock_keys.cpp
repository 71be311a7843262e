#include "app/lock_keys.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace pqv {

std::optional<LockKeys> QueryLockKeys() {
#ifdef _WIN32
  // The low bit of a toggle key's state is set while the key is on.
  auto on = [](int key) { return (GetKeyState(key) & 1) != 0; };
  return LockKeys{on(VK_CAPITAL), on(VK_NUMLOCK), on(VK_SCROLL)};
#else
  return std::nullopt;
#endif
}

}  // namespace pqv
