// pqv120-cli import [--crs EPSG:N] [--columns LIST] [--strict-names] FILE: points of a CAD or
// GIS file as ORTIQ coordinate lines on standard output.
#include <cstdio>
#include <optional>
#include <string>

#include "export/point_import.h"
#include "gis/gis_commands.h"
#include "tools/cli_text_table.h"
#include "tools/tool_io.h"

namespace pqv::cli {
namespace {

void PrintUsage(std::FILE* to) { PrintText(to, tool::Say(text::kImportUsage).c_str()); }

// The options into *options and the file into *file; what is wrong, or "".
std::string ParseOptions(const Args& args, ImportOptions* options, std::string* file) {
  // Collected first and counted after the loop, so FILE may stand before, between or after the
  // options.
  Args operands;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string error;
    if (arg == "--crs" || arg == "--columns") {
      if (i + 1 >= args.size()) return tool::Say(text::kNeedsValue, {arg});
      const std::string& value = args[++i];
      // Both parsers report through error, so one check below serves the two options.
      bool parsed = arg == "--crs" ? ParseCoordinateSystem(value, &options->system, &error)
                                   : ParseCsvColumns(value, &options->csv_columns, &error);
      if (!parsed) return error;
    } else if (arg == "--strict-names") {
      options->strict_names = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" passes this test and is taken as the file name.
      return tool::Say(text::kUnknownOption, {arg});
    } else {
      operands.push_back(arg);
    }
  }
  if (operands.empty()) return tool::Say(text::kFileMissing);
  if (operands.size() > 1) return tool::Say(text::kTooManyArguments);
  *file = operands[0];
  return "";
}

}  // namespace

// Standard output gets nothing but the points' text; messages go to standard error, so the output
// can be piped on.
int RunImport(const Args& args) {
  ImportOptions options;
  std::string file;
  // The parsing runs inside the callback, so options and file are to be used only after this call.
  // A value returned here is the exit code of a run that is already over.
  if (std::optional<int> done = tool::OpenSubCommand(
          "pqv120-cli import", PrintUsage, args, [&] { return ParseOptions(args, &options, &file); })) {
    return *done;
  }
  ImportResult result = ImportPoints(file, options);
  // Printed before the result is checked, so a failed import also shows the problems and notes
  // gathered up to then, ahead of its final message.
  for (const auto* said : {&result.problems, &result.notes}) {
    for (const std::string& line : *said) Print(stderr, "pqv120-cli import: %s\n", line.c_str());
  }
  if (!result.ok) {
    Print(stderr, "pqv120-cli import: %s\n", result.message.c_str());
    return 1;
  }
  // A failed write ends with 1 before the count below, so that count is not reported for output
  // that was cut short.
  if (!WriteStdout(result.text)) {
    Print(stderr, "pqv120-cli import: %s\n", tool::Say(text::kCannotWriteStdout).c_str());
    return 1;
  }
  Print(stderr, "pqv120-cli import: %s",
               tool::Say(text::kPointsRead, {std::to_string(result.points), file}).c_str());
  return 0;
}

}  // namespace pqv::cli
