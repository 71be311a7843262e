// The sub-command dispatch that pqv120-cli and pqv120-sim share.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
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

// The opening every sub-command shares. With "--help" or "-h" among the
// arguments it prints the usage to standard output (exit 0); else it parses
// them, and when parse says what is wrong, prints "NAME: problem", a blank
// line and the usage to standard error (exit 2). nullopt: the sub-command goes on.
using PrintUsage = std::function<void(std::FILE* to)>;
std::optional<int> OpenSubCommand(const char* name, const PrintUsage& print_usage, const Args& args,
                                  const std::function<std::string()>& parse);
std::optional<int> OpenSubCommand(const char* name, const char* usage, const Args& args,
                                  const std::function<std::string()>& parse);

// Runs the sub-command that argv[1] names with the arguments after it.
// "--help", "-h" or "help" print usage to standard output (exit 0); no name or
// an unknown one prints it to standard error (exit 2).
int RunSubCommand(const char* program, const char* usage, std::span<const SubCommand> commands,
                  int argc, char** argv);

}  // namespace pqv::tool
