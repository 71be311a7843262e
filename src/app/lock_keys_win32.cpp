#include "app/lock_keys.h"

#include <windows.h>

namespace pqv {

LockKeys QueryLockKeys() {
  // The low bit of a toggle key's state is set while the key is on.
  auto on = [](int key) { return (GetKeyState(key) & 1) != 0; };
  return LockKeys{on(VK_CAPITAL), on(VK_NUMLOCK), on(VK_SCROLL)};
}

}  // namespace pqv
