/*
 * Picks a sub-command by argv[1] from a table the caller supplies and hands it the remaining
 * arguments; its return value becomes the exit code. The shared opening step returns an exit code
 * when the sub-command must stop, or nullopt when it may go on.
 */
#include "tools/tool_subcommands.h"

#include <cstdio>

#include "core/version.h"

namespace pqv::tool {

bool WantsHelp(const Args& args) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

std::optional<int> OpenSubCommand(const char* name, const PrintUsage& print_usage, const Args& args,
                                  const std::function<std::string()>& parse) {
  // Help is looked for before parse runs, so --help beside a faulty argument still gives 0, not 2.
  if (WantsHelp(args)) {
    print_usage(stdout);
    return 0;
  }
  const std::string problem = parse();
  if (problem.empty()) return std::nullopt;
  std::fprintf(stderr, "%s: %s\n\n", name, problem.c_str());
  print_usage(stderr);
  return 2;
}

std::optional<int> OpenSubCommand(const char* name, const char* usage, const Args& args,
                                  const std::function<std::string()>& parse) {
  return OpenSubCommand(name, [usage](std::FILE* to) { std::fputs(usage, to); }, args, parse);
}

int RunSubCommand(const char* program, const char* usage, std::span<const SubCommand> commands,
                  int argc, char** argv) {
  if (argc < 2) {
    std::fputs(usage, stderr);
    return 2;
  }
  std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    std::fputs(usage, stdout);
    return 0;
  }
  if (name == "--version") {
    PrintVersion(program);
    return 0;
  }
  // argc is at least 2 here; when it is exactly 2 both pointers are equal and args is empty.
  Args args(argv + 2, argv + argc);
  for (const SubCommand& command : commands) {
    if (name == command.name) return command.run(args);
  }
  std::fprintf(stderr, "%s: unknown command '%s'\n\n%s", program, name.c_str(), usage);
  return 2;
}

}  // namespace pqv::tool
