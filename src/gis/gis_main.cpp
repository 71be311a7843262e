// pqv120-gis: pqv120-cli's export, import and transform, which pqv120-cli runs here.
#include "gis/gis_commands.h"
#include "tools/cli_text_table.h"
#include "tools/tool_arguments.h"
#include "tools/tool_io.h"
#include "tools/tool_language.h"
#include "tools/tool_subcommands.h"

#include <string>

namespace {

// Pairs each subcommand word with the function that runs it. main sets the language, the arguments
// and the standard streams in order first, then hands this table to the dispatcher, whose result
// is the exit code.
constexpr pqv::tool::SubCommand kCommands[] = {
    {"export", pqv::cli::RunExport},
    {"import", pqv::cli::RunImport},
    {"transform", pqv::cli::RunTransform},
};

}  // namespace

int main(int argc, char** argv) {
  pqv::tool::SpeakUserLanguage();
  pqv::tool::TakeUtf8Arguments(&argc, &argv);
  pqv::cli::PrepareStandardStreams();
  const std::string usage = pqv::tool::Say(pqv::cli::text::kGisUsage);
  return pqv::tool::RunSubCommand("pqv120-gis", usage.c_str(), kCommands, argc, argv);
}
