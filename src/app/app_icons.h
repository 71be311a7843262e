// The program's own pictures: the 16 x 15 toolbar images and the application
// icon (a total station on its tripod).
#pragma once

#include <QIcon>

namespace pqv {

// The toolbar image of a command, or a null icon for a command without one.
QIcon ToolbarIcon(int command_id);

// The icon of the main window and the About box, drawn at the usual sizes.
QIcon ApplicationIcon();

}  // namespace pqv
