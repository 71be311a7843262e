// Where this user's archive of transfers lives: one file shared by every
// program of the user.
#pragma once

#include <string>

namespace pqv::archive {

// $XDG_DATA_HOME/pqv120/archive.sqlite (else ~/.local/share/pqv120/...) on
// Linux, %LOCALAPPDATA%\PQV120\archive.sqlite on Windows; UTF-8. Empty when
// the system names no such folder.
std::string DefaultArchivePath();

}  // namespace pqv::archive
