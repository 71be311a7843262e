// Writes an archived transfer's bytes to a file of the user's through the
// program's checked writing: refused as an export is (a folder, a device, a
// FIFO, a link to either, a dangling link, a read-only file, a missing
// folder), else written beside the file and moved into place when complete.
#pragma once

#include <string>
#include <string_view>

namespace pqv::archive {

// path and *error are UTF-8; *error in the program's words.
bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace pqv::archive
