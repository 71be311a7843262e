// The program's arguments as UTF-8 on every platform, as the rest of the tools
// take every path and text. POSIX hands them over as they were typed; Windows'
// C runtime would hand them over in the ANSI code page, which cannot hold every
// name (a Chinese file name on a Western system) and is not UTF-8 on any.
#pragma once

#include <string>
#include <vector>

namespace pqv::tool {

// Replaces argc and argv with the program's arguments in UTF-8 (on Windows
// taken from the system's own UTF-16 command line). They stay valid until exit.
// Called first thing in main.
void TakeUtf8Arguments(int* argc, char*** argv);

// Windows only: a UTF-16 command line split as Windows splits it, each
// argument in UTF-8.
std::vector<std::string> Utf8ArgumentsOf(const wchar_t* command_line);

}  // namespace pqv::tool
