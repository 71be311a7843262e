// Whether a file named to be imported is one that can be read.
#pragma once

#include <string>

namespace pqv {

// "" when path (UTF-8) is a regular file that can be read; else why not, in
// the program's words: missing, a folder, a device, not readable.
std::string WhyNotReadable(const std::string& path);

}  // namespace pqv
