// Where a file dialog starts: in the folder of the data file in the window,
// else in the folder used last, else in the user's Documents (never the
// program's own folder, where a program started from a shortcut runs).
#pragma once

#include <QString>

namespace pqv {

// data_file: the window's file, or empty; last_folder: or empty.
QString StartFolder(const QString& data_file, const QString& last_folder);

}  // namespace pqv
