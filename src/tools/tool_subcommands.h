// The sub-command dispatch that pqv120-cli and pqv120-sim share.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace pqv::tool {

using Args = std::vector<std::string>;  // the arguments after the sub-command's name

struct SubCommand {
  const char* name;
  int (*run)(const Args& args);
};

// Whether "--help" or "-h" stands among a sub-command's arguments.
bool WantsHelp(const Args& args);

// Runs the sub-command that argv[1] names with the arguments after it.
// "--help", "-h" or "help" print usage to standard output (exit 0); no name or
// an unknown one prints it to standard error (exit 2).
int RunSubCommand(const char* program, const char* usage, std::span<const SubCommand> commands,
                  int argc, char** argv);

}  // namespace pqv::tool
