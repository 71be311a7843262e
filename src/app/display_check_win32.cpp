/*
 * Ignores the arguments and reports a display in every case.
 */
#include "app/display_check.h"

namespace pqv {

bool DisplayAvailable(int, char**) { return true; }

}  // namespace pqv
