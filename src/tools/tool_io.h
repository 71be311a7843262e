// Input and output of raw bytes for the command-line tools.
#pragma once

#include <string>

namespace pqv::cli {

// Reads the whole file, or standard input when path is empty or "-".
// False with a message in *error when it cannot be read.
bool ReadAllBytes(const std::string& path, std::string* bytes, std::string* error);
// Writes bytes exactly to standard output (binary, unbuffered by iostreams).
bool WriteStdout(const std::string& bytes);

}  // namespace pqv::cli
