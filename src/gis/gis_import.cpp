// pqv120-cli import [--crs EPSG:N] [--columns LIST] FILE: points of a CAD or
// GIS file as ORTIQ coordinate lines on standard output.
#include <cstdio>
#include <string>

#include "export/point_import.h"
#include "gis/gis_commands.h"
#include "tools/cli_text_table.h"
#include "tools/tool_io.h"

namespace pqv::cli {
namespace {

void PrintUsage(std::FILE* to) { PrintText(to, tool::Say(text::kImportUsage).c_str()); }

int UsageError(const std::string& error) {
  Print(stderr, "pqv120-cli import: %s\n\n", error.c_str());
  PrintUsage(stderr);
  return 2;
}

}  // namespace

int RunImport(const Args& args) {
  ImportOptions options;
  Args operands;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string error;
    if (arg == "--help" || arg == "-h") {
      PrintUsage(stdout);
      return 0;
    } else if (arg == "--crs" || arg == "--columns") {
      if (i + 1 >= args.size()) return UsageError(tool::Say(text::kNeedsValue, {arg}));
      const std::string& value = args[++i];
      bool parsed = arg == "--crs" ? ParseCoordinateSystem(value, &options.system, &error)
                                   : ParseCsvColumns(value, &options.csv_columns, &error);
      if (!parsed) return UsageError(error);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return UsageError(tool::Say(text::kUnknownOption, {arg}));
    } else {
      operands.push_back(arg);
    }
  }
  if (operands.empty()) return UsageError(tool::Say(text::kFileMissing));
  if (operands.size() > 1) return UsageError(tool::Say(text::kTooManyArguments));

  ImportResult result = ImportPoints(operands[0], options);
  for (const auto* said : {&result.problems, &result.notes}) {
    for (const std::string& line : *said) Print(stderr, "pqv120-cli import: %s\n", line.c_str());
  }
  if (!result.ok) {
    Print(stderr, "pqv120-cli import: %s\n", result.message.c_str());
    return 1;
  }
  if (!WriteStdout(result.text)) {
    Print(stderr, "pqv120-cli import: %s\n", tool::Say(text::kCannotWriteStdout).c_str());
    return 1;
  }
  Print(stderr, "pqv120-cli import: %s",
               tool::Say(text::kPointsRead, {std::to_string(result.points), operands[0]}).c_str());
  return 0;
}

}  // namespace pqv::cli
