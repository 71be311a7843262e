// Whether the desktop program has a display to open its window on.
#pragma once

namespace pqv {

// On X11 and Wayland systems Qt ends the process when it finds no display, so
// main asks first and says how to run without one; true when a display is set
// or the arguments name Qt's platform. Windows always has one.
bool DisplayAvailable(int argc, char** argv);

}  // namespace pqv
