// Running another program of this installation in the place of a command:
// pqv120-cli runs pqv120-gis so that only the commands that need GDAL and
// PROJ load them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pqv::tool {

// The program named name ("pqv120-gis", without ".exe") in the folder of the
// running program, in UTF-8.
std::string ProgramBeside(std::string_view name);

// Runs program with arguments (UTF-8), on this program's standard input,
// output and error, and waits for it; an interrupt or termination asked of
// this program (SIGINT, SIGTERM; on Windows the console's Ctrl-C) goes to it.
// Gives its exit status (128 + the signal that ended it), or -1 with *error
// when it cannot be started.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments, std::string* error);

}  // namespace pqv::tool
