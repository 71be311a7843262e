// pqv120-cli export FORMAT [FILE] -o OUT: the points of a text to a CAD or GIS file.
#include <cstdio>
#include <string>

#include "core/numbers.h"
#include "export/point_export.h"
#include "gis/gis_commands.h"
#include "tools/cli_text_table.h"
#include "tools/tool_code_table.h"
#include "tools/tool_io.h"
#include "tools/tool_point_input.h"
#include "tools/tool_signal_stop.h"

namespace pqv::cli {
namespace {

void PrintUsage(std::FILE* to) {
  PrintText(to, tool::Say(text::kExportUsageHead).c_str());
  PrintText(to, FromOptionUsage().c_str());
  PrintText(to, tool::Say(text::kCodesUsage).c_str());
  PrintText(to, tool::Say(text::kExportCodesUsage).c_str());
  PrintText(to, tool::Say(text::kExportUsageTail).c_str());
}

// Exit code 2 marks a wrong command line, apart from 1 for a run that failed on its files.
int UsageError(const std::string& error) {
  Print(stderr, "pqv120-cli export: %s\n\n", error.c_str());
  PrintUsage(stderr);
  return 2;
}

// What ParseOptions makes of the command line. Once it has returned "", format is not null and out
// is not empty; file stays empty when no FILE was given.
struct Options {
  const ExportFormatInfo* format = nullptr;
  std::string file, out;
  std::optional<PointKind> from;
  std::optional<std::string> codes;
  ExportOptions exporting;
};

// Returns what is wrong, or "". Options and operands may be mixed in any order, so the checks that
// depend on the format wait until the loop is done.
std::string ParseOptions(const Args& args, Options* options) {
  Args operands;
  bool csv_options = false, dxf_options = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Steps i onto the value, so that the loop does not read it again as an operand. The value is
    // taken as it stands, even with a leading dash: "-o --2d" sets out to "--2d".
    auto value = [&](std::string* into) {
      if (i + 1 >= args.size()) return false;
      *into = args[++i];
      return true;
    };
    std::string value_text, error;
    if (arg == "-o" || arg == "--from" || arg == "--crs" || arg == "--codes" || arg == "--text-height" ||
        arg == "--labels" || arg == "--columns" || arg == "--delimiter" || arg == "--encoding") {
      if (!value(&value_text)) return tool::Say(text::kNeedsValue, {arg});
      if (arg == "-o") {
        options->out = value_text;
      } else if (arg == "--from") {
        if (!TakeFromOption(value_text, &options->from, &error)) return error;
      } else if (arg == "--codes") {
        options->codes = value_text;
      } else if (arg == "--crs") {
        if (!ParseCoordinateSystem(value_text, &options->exporting.system, &error)) return error;
      } else if (arg == "--text-height") {
        double height = ParseDouble(value_text);
        // Written as a negation so that NaN, which fails both comparisons, is refused too. The
        // bounds themselves are out: 2.5 passes, 0 and 1000 do not.
        if (!(height > 0 && height < 1000)) return tool::Say(text::kTextHeightNeedsMetres);
        options->exporting.text_height = height;
        dxf_options = true;
      } else if (arg == "--labels") {
        if (value_text != "blocks" && value_text != "text") return tool::Say(text::kUnknownLabels, {value_text});
        options->exporting.dxf_labels = value_text == "text" ? DxfLabels::kText : DxfLabels::kBlocks;
        dxf_options = true;
      } else if (arg == "--columns") {
        if (!ParseCsvColumns(value_text, &options->exporting.csv_columns, &error)) return error;
        csv_options = true;
      } else if (arg == "--encoding") {
        if (!ParseCsvEncoding(value_text, &options->exporting.csv_encoding, &error)) return error;
        csv_options = true;
      } else {
        // Here arg can be nothing but --delimiter, the one name of the outer condition without a
        // branch above. A new option added to that condition needs its own branch, or its value is
        // parsed as a delimiter.
        if (!ParseCsvDelimiter(value_text, &options->exporting.csv_delimiter, &error)) return error;
        csv_options = true;
      }
    } else if (arg == "--2d") {
      options->exporting.three_d = false;
      dxf_options = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short for this test and counts as an operand.
      return tool::Say(text::kUnknownOption, {arg});
    } else {
      operands.push_back(arg);
    }
  }
  if (operands.empty()) return tool::Say(text::kFormatMissing);
  if (operands.size() > 2) return tool::Say(text::kTooManyArguments);
  options->format = FindExportFormat(operands[0]);
  if (!options->format) return tool::Say(text::kUnknownFormat, {operands[0]});
  options->exporting.format = options->format->format;
  if (operands.size() == 2) options->file = operands[1];
  if (options->out.empty()) return tool::Say(text::kOutMissing);
  // The flags record that an option was given, not that it changed something: "--labels blocks" is
  // refused for a CSV export just as "--labels text" is.
  if (csv_options && options->format->format != ExportFormat::kCsv) {
    return tool::Say(text::kCsvOptionsOnly);
  }
  if (dxf_options && options->format->format != ExportFormat::kDxf) {
    return tool::Say(text::kDxfOptionsOnly);
  }
  return "";
}

}  // namespace

// Returns 0 when the file is written or help was asked for, 2 for a wrong command line, 1 for a
// failure and 128 plus the signal number when a signal ended the export. Help is looked for before
// parsing, so it works beside arguments that would otherwise be refused.
int RunExport(const Args& args) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      PrintUsage(stdout);
      return 0;
    }
  }
  Options options;
  std::string error = ParseOptions(args, &options);
  if (!error.empty()) return UsageError(error);

  CodeTable table;
  // The code table comes before the points, so a table that cannot be read ends the run before any
  // input is taken.
  if (!ReadCodesOption("export", options.codes, &table)) return 1;
  PointInput input;
  if (!ReadPointInput("export", options.file, options.from, &input)) return 1;
  if (!table.entries.empty()) {
    LineWork work = BuildCodeLines(input.set.points, table);
    for (const LineFinding& finding : work.findings) {
      Print(stderr, "pqv120-cli export: %s\n", tool::Say(text::kWarning, {finding.message}).c_str());
    }
    // The lines are moved into the export options, and the closing message counts them there. For
    // a format without lines they are dropped with a warning, and the points are still exported.
    if (FormatHoldsLines(options.format->format)) {
      options.exporting.lines = std::move(work.lines);
    } else if (!work.lines.empty()) {
      Print(stderr, "pqv120-cli export: %s\n",
            tool::Say(text::kWarning, {tool::Say(text::kLinesNotWritten, {options.format->name})}).c_str());
    }
  }
  // Ctrl-C stops the export; the temporary files go, OUT stays as it was.
  CancelToken cancel;
  // The export and the signal handling share this one token: RunStoppableBySignal is given it
  // directly, ExportPoints finds it through the options.
  options.exporting.cancel = &cancel;
  ExportResult result;
  const int signal = RunStoppableBySignal(
      cancel, [] {}, [&] { result = ExportPoints(input.set.points, options.out, options.exporting); });
  if (!result.ok) {
    Print(stderr, "pqv120-cli export: %s\n", result.message.c_str());
    // An interrupt, signal 2, gives 130. The signal counts just when the export failed: one that
    // arrives too late to stop it leaves a successful run, which goes on to report its points and
    // return 0.
    return signal ? 128 + signal : 1;
  }
  for (const std::string& warning : result.warnings) {
    Print(stderr, "pqv120-cli export: %s\n", tool::Say(text::kWarning, {warning}).c_str());
  }
  Print(stderr, "%s", input.kind_line.c_str());
  if (!input.set.unread.empty()) {
    PrintText(stderr, tool::Say(text::kLinesGiveNoPoint, {std::to_string(input.set.unread.size())}).c_str());
  }
  std::string files;
  for (const std::string& file : result.files) files += (files.empty() ? "" : ", ") + file;
  // Also taken when lines were built but the format cannot hold them, since they were not moved
  // into the options.
  if (options.exporting.lines.empty()) {
    PrintText(stderr, tool::Say(text::kPointsWritten, {std::to_string(result.written), files}).c_str());
  } else {
    PrintText(stderr, tool::Say(text::kPointsAndLinesWritten,
                                {std::to_string(result.written),
                                 std::to_string(options.exporting.lines.size()), files})
                          .c_str());
  }
  return 0;
}

}  // namespace pqv::cli
