// pqv120-cli export, import and transform: run in pqv120-gis beside this
// program, so that GDAL, PROJ and their libraries load only for them
// (gis/gis_commands.h).
#include <string>
#include <vector>

#include "tools/cli_commands.h"
#include "tools/cli_text_table.h"
#include "tools/tool_io.h"
#include "tools/tool_run_program.h"

namespace pqv::cli {

int RunInGisProgram(const char* command, const Args& args) {
  std::vector<std::string> arguments{command};
  arguments.insert(arguments.end(), args.begin(), args.end());
  std::string error;
  const int status = tool::RunProgram(tool::ProgramBeside("pqv120-gis"), arguments, &error);
  if (status < 0) {
    Print(stderr, "pqv120-cli %s: %s\n", command, tool::Say(text::kGisProgramMissing, {error}).c_str());
    return 1;
  }
  return status;
}

}  // namespace pqv::cli
