// pqv120-cli: the program's transfers and conversions from the command line.
#include "archive/archive_head.h"
#include "settings/archive_settings.h"
#include "tools/cli_commands.h"
#include "tools/cli_text_table.h"
#include "tools/tool_arguments.h"
#include "tools/tool_io.h"
#include "tools/tool_language.h"
#include "tools/tool_subcommands.h"

#include <string>

namespace {

constexpr pqv::tool::SubCommand kCommands[] = {
    {"convert", pqv::cli::RunConvert},
    {"records", pqv::cli::RunRecords},
    {"download", pqv::cli::RunDownload},
    {"upload", pqv::cli::RunUpload},
    {"ports", pqv::cli::RunPorts},
    {"points", pqv::cli::RunPoints},
    {"export", pqv::cli::RunExport},
    {"import", pqv::cli::RunImport},
    {"transform", pqv::cli::RunTransform},
    {"archive", pqv::cli::RunArchive},
};

}  // namespace

int main(int argc, char** argv) {
  pqv::tool::SpeakUserLanguage();
  pqv::tool::TakeUtf8Arguments(&argc, &argv);
  pqv::cli::PrepareStandardStreams();
  // The archive's head is kept in the user's settings too, as the window keeps it.
  pqv::archive::KeepHeadCopyIn({pqv::LoadArchiveHead, pqv::SaveArchiveHead});
  const std::string usage = pqv::tool::Say(pqv::cli::text::kUsage);
  return pqv::tool::RunSubCommand("pqv120-cli", usage.c_str(), kCommands, argc, argv);
}
