// pqv120-sim: plays a TQX100, TQX200/250 or PQV900 on a pseudo-terminal.
#include <string>

#include "tools/sim_commands.h"
#include "tools/sim_modes.h"
#include "tools/tool_language.h"
#include "tools/tool_subcommands.h"

namespace {

// Ends with the heading because main appends the mode rows. The help test takes every line after
// the one starting with "Modes " for such a row, so the heading must keep that start and no other
// text may follow the rows.
constexpr const char* kUsageHead =
    "Usage: pqv120-sim COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  download          send a file's lines as the instrument sends its data\n"
    "  upload            receive, check and answer an upload as the instrument does\n"
    "  serve             stay on the line for one download or upload after another\n"
    "  --help            show this text\n"
    "  --version         show the version and the licence\n"
    "\n"
    "Modes (--mode MODE), with the kinds of pqv120-cli upload KIND each receives:\n";

constexpr pqv::tool::SubCommand kCommands[] = {
    {"download", pqv::sim::RunSimDownload},
    {"upload", pqv::sim::RunSimUpload},
    {"serve", pqv::sim::RunSimServe},
};

}  // namespace

int main(int argc, char** argv) {
  pqv::tool::SpeakUserLanguage();
  // Kept in a named string so that the buffer behind c_str() outlives the RunSubCommand call.
  const std::string usage = kUsageHead + pqv::sim::ModesAndTheirUploads();
  return pqv::tool::RunSubCommand("pqv120-sim", usage.c_str(), kCommands, argc, argv);
}
