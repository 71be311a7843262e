// pqv120-sim: plays a TQX100, TQX200/250 or PQV900 on a pseudo-terminal.
#include <cstdio>
#include <string>

#include "tools/sim_commands.h"

namespace {

constexpr const char* kUsage =
    "Usage: pqv120-sim COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  download          send a file's lines as the instrument sends its data\n"
    "  upload            receive, check and answer an upload as the instrument does\n"
    "  serve             stay on the line for one download or upload after another\n"
    "  --help            show this text\n";

struct Command {
  const char* name;
  int (*run)(const pqv::sim::Args&);
};

const Command kCommands[] = {
    {"", nullptr},
    {"download", pqv::sim::RunSimDownload},
    {"upload", pqv::sim::RunSimUpload},
    {"serve", pqv::sim::RunSimServe},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  pqv::sim::Args args(argv + 2, argv + argc);
  for (const Command& command : kCommands) {
    if (command.run && name == command.name) return command.run(args);
  }
  std::fprintf(stderr, "pqv120-sim: unknown command '%s'\n\n%s", name.c_str(), kUsage);
  return 2;
}
