// Writes an archived transfer's bytes to a file of the user's without ever
// destroying what was there: into a temporary file beside it, moved into
// place when complete. Anything but a regular file (or a link to one) at that
// path is left alone and refused.
#pragma once

#include <string>
#include <string_view>

namespace pqv::archive {

// path and *error are UTF-8.
bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace pqv::archive
