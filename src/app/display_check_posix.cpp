/*
 * Looks for signs of a display in the arguments and the environment, without trying to connect to
 * one.
 */
#include "app/display_check.h"

#include <cstdlib>
#include <cstring>

namespace pqv {
namespace {

// DISPLAY= counts as no display, like an unset variable.
bool HasValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

bool DisplayAvailable(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
      return true;
    }
  }
  return HasValue("QT_QPA_PLATFORM") || HasValue("DISPLAY") || HasValue("WAYLAND_DISPLAY");
}

}  // namespace pqv
