// pqv120-cli: the program's transfers and conversions from the command line.
#include "archive/archive_head.h"
#include "core/archive_settings.h"
#include "kinds/kind_titles.h"
#include "tools/cli_commands.h"
#include "tools/cli_text_table.h"
#include "tools/tool_arguments.h"
#include "tools/tool_io.h"
#include "tools/tool_kind_lists.h"
#include "tools/tool_language.h"
#include "tools/tool_subcommands.h"

#include <string>
#include <vector>

namespace {

using namespace pqv;

struct Command {
  tool::SubCommand run;
  const tool::Text& summary;  // its lines in the overview (--help)
};

// The commands, in the order the overview lists them. A new command is a row
// here, its summary in cli_text_table.h and its cli_<name>.cpp; one that needs
// GDAL or PROJ runs in pqv120-gis (gis/gis_commands.h).
const Command kCommands[] = {
    {{"convert", cli::RunConvert}, cli::text::kOverviewConvert},
    {{"records", cli::RunRecords}, cli::text::kOverviewRecords},
    {{"download", cli::RunDownload}, cli::text::kOverviewDownload},
    {{"upload", cli::RunUpload}, cli::text::kOverviewUpload},
    {{"ports", cli::RunPorts}, cli::text::kOverviewPorts},
    {{"line-check", cli::RunLineCheck}, cli::text::kOverviewLineCheck},
    {{"points", cli::RunPoints}, cli::text::kOverviewPoints},
    {{"export", [](const tool::Args& args) { return cli::RunInGisProgram("export", args); }},
     cli::text::kOverviewExport},
    {{"import", [](const tool::Args& args) { return cli::RunInGisProgram("import", args); }},
     cli::text::kOverviewImport},
    {{"transform", [](const tool::Args& args) { return cli::RunInGisProgram("transform", args); }},
     cli::text::kOverviewTransform},
    {{"archive", cli::RunArchive}, cli::text::kOverviewArchive},
};

std::string Overview() {
  std::string overview = tool::Say(cli::text::kUsageHead);
  const std::string convert_kinds = cli::OneOf(cli::ConvertKindNames());
  const std::string upload_kinds = cli::OneOf(UploadKindNames());
  const std::string modes = cli::ModeChoices();
  for (const Command& command : kCommands) {
    overview += tool::Say(command.summary, {convert_kinds, upload_kinds, modes});
  }
  return tool::WrapLines(overview);
}

// --list WHAT: the names the completion offers, one a line; not in the
// overview, for the completion alone.
int RunList(const tool::Args& args) {
  std::vector<std::string> names;
  if (args.size() == 1 && args[0] == "commands") {
    for (const Command& command : kCommands) names.emplace_back(command.run.name);
  } else if (args.size() != 1 || !cli::ListNamed(args[0], &names)) {
    cli::PrintText(stderr, "usage: pqv120-cli --list commands|" + cli::ListNames() + "\n");
    return 2;
  }
  std::string lines;
  for (const std::string& name : names) lines += name + "\n";
  return cli::PrintText(stdout, lines) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  tool::SpeakUserLanguage();
  tool::TakeUtf8Arguments(&argc, &argv);
  cli::PrepareStandardStreams();
  // The archive's head is kept in the user's settings too, as the window keeps it.
  archive::KeepHeadCopyIn({LoadArchiveHead, SaveArchiveHead});
  std::vector<tool::SubCommand> commands;
  for (const Command& command : kCommands) commands.push_back(command.run);
  commands.push_back({"--list", RunList});
  const std::string usage = Overview();
  return tool::RunSubCommand("pqv120-cli", usage.c_str(), commands, argc, argv);
}
