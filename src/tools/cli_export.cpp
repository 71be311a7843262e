// pqv120-cli export FORMAT [FILE] -o OUT: the points of a text to a CAD or GIS file.
#include <cstdio>
#include <string>

#include "core/numbers.h"
#include "export/point_export.h"
#include "tools/cli_commands.h"
#include "tools/cli_point_input.h"
#include "tools/tool_signal_stop.h"

namespace pqv::cli {
namespace {

// Carries out the export command in stages: ParseOptions turns the arguments into an Options
// value, ReadPointInput loads the points, and ExportPoints writes them while a signal can still
// stop it. A stage starts only when the one before it succeeded, so a bad command line ends with
// status 2 before any input is read. RunExport ties the stages together and picks the exit status.
// Its status lines go to standard error; standard output gets only help that was asked for.
void PrintUsage(std::FILE* to) {
  std::fputs("Usage: pqv120-cli export FORMAT [FILE] -o OUT [--from KIND] [--crs EPSG:N]\n"
             "                          [format options]\n"
             "\n"
             "Writes the points of FILE (default: standard input), read as 'pqv120-cli\n"
             "points' reads them, to OUT. A file OUT that exists is replaced once the new\n"
             "one is complete; a folder, a device or a link to either is refused. OUT is\n"
             "written as named, whatever its ending; shp adds .shp when it is missing and\n"
             "writes the files beside it. FORMAT:\n"
             "  dxf      a drawing (AutoCAD 2000, code page 936): each point a block\n"
             "           reference at east, north, height on its code's layer (a colour\n"
             "           a code) with the attributes NAME, HEIGHT and CODE (layers\n"
             "           POINT_NAME, POINT_HEIGHT, and POINT_CODE, switched off)\n"
             "  csv      a header, then a line a point; UTF-8 with a byte order mark\n"
             "  geojson  longitude and latitude, as RFC 7946 has it (needs --crs)\n"
             "  kml      longitude and latitude, a colour per code (needs --crs)\n"
             "  gpkg     GeoPackage, in the system of --crs\n"
             "  shp      Shapefile (.shp, .shx, .dbf, .cpg, and .prj with --crs)\n"
             "  dat      the coordinate file of survey and CAD programs: name, code,\n"
             "           east, north, height a line (code page 936, CR LF)\n"
             "  landxml  LandXML 1.2 CgPoints: northing easting elevation\n"
             "\n"
             "  -o OUT              the file to write\n",
             to);
  std::fputs(kFromOptionUsage, to);
  std::fputs("  --crs EPSG:N        the coordinate system of the points, for instance\n"
             "                      EPSG:4547 (CGCS2000 / 3-degree Gauss-Kruger CM 114E);\n"
             "                      none (the default) for a local grid\n"
             "  --2d                dxf: points and labels at height 0, not at the\n"
             "                      point's height\n"
             "  --text-height H     dxf: height of the labels in metres (default 0.5)\n"
             "  --columns LIST      csv: the columns in their order, by name or letter:\n"
             "                      name|P, east|E, north|N, height|Z, code|D; default\n"
             "                      name,east,north,height,code; P,N,E,Z,D for the usual\n"
             "                      point, northing, easting, elevation, description\n"
             "  --delimiter D       csv: comma (default), semicolon, tab or space\n"
             "  --encoding E        csv: utf-8 (the default; with a byte order mark, which\n"
             "                      spreadsheets need) or gbk (code page 936, for older tools)\n"
             "\n"
             "Exit status: 0 written; 1 refused (the message says why and what to do) or\n"
             "FILE cannot be read; 2 for a usage error.\n",
             to);
}

// Returns the exit status as well as printing, so a caller can report and leave in one statement.
// The usage text goes to standard error here, unlike for --help.
int UsageError(const std::string& error) {
  std::fprintf(stderr, "pqv120-cli export: %s\n\n", error.c_str());
  PrintUsage(stderr);
  return 2;
}

struct Options {
  // Null until ParseOptions has looked up the FORMAT operand; set whenever ParseOptions returns an
  // empty string. It points at what FindExportFormat returned and is not freed here.
  const ExportFormatInfo* format = nullptr;
  // An empty file means that no FILE was given; an empty out is reported as a missing -o.
  std::string file, out;
  std::optional<PointKind> from;
  ExportOptions exporting;
};

// Returns an empty string on success, else the reason for UsageError. On failure *options may be
// half filled and must not be used. Options and operands may come in any order, so whatever
// depends on FORMAT is checked after the loop. A repeated -o keeps the last value.
std::string ParseOptions(const Args& args, Options* options) {
  Args operands;
  // Remember that an option of one format was seen, since FORMAT may still follow: '--2d csv -o
  // a.csv' gets through the loop and is refused only at the end.
  bool csv_options = false, dxf_options = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument whatever it looks like, so '-o --2d' names a file '--2d'. Moving i
    // on keeps the value from being read again as an operand; arg stays bound to the option
    // itself, so the comparisons below still work.
    auto value = [&](std::string* into) {
      if (i + 1 >= args.size()) return false;
      *into = args[++i];
      return true;
    };
    std::string text, error;
    if (arg == "-o" || arg == "--from" || arg == "--crs" || arg == "--text-height" ||
        arg == "--columns" || arg == "--delimiter" || arg == "--encoding") {
      if (!value(&text)) return arg + " needs a value";
      if (arg == "-o") {
        options->out = text;
      } else if (arg == "--from") {
        if (!TakeFromOption(text, &options->from, &error)) return error;
      } else if (arg == "--crs") {
        if (!ParseCoordinateSystem(text, &options->exporting.system, &error)) return error;
      } else if (arg == "--text-height") {
        double height = ParseDouble(text);
        // Written as a negation so that a NaN, which fails both comparisons, is refused too. Both
        // ends are excluded: 0 and 1000 are refused, 0.5 and 999 pass.
        if (!(height > 0 && height < 1000)) return "--text-height needs a number of metres above 0";
        options->exporting.text_height = height;
        dxf_options = true;
      } else if (arg == "--columns") {
        if (!ParseCsvColumns(text, &options->exporting.csv_columns, &error)) return error;
        csv_options = true;
      } else if (arg == "--encoding") {
        if (!ParseCsvEncoding(text, &options->exporting.csv_encoding, &error)) return error;
        csv_options = true;
      } else {
        // Only --delimiter is left of the names listed above. An option added to that list without
        // a branch of its own would be parsed as a delimiter here.
        if (!ParseCsvDelimiter(text, &options->exporting.csv_delimiter, &error)) return error;
        csv_options = true;
      }
    } else if (arg == "--2d") {
      options->exporting.three_d = false;
      dxf_options = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return "unknown option '" + arg + "'";
    } else {
      operands.push_back(arg);
    }
  }
  if (operands.empty()) return "FORMAT is missing";
  if (operands.size() > 2) return "too many arguments";
  // The first operand is always FORMAT and the second, if there is one, FILE.
  options->format = FindExportFormat(operands[0]);
  if (!options->format) return "unknown FORMAT '" + operands[0] + "'";
  options->exporting.format = options->format->format;
  if (operands.size() == 2) options->file = operands[1];
  // Comes before the checks of format options, so 'export dat --2d' without -o is told about the
  // missing -o first.
  if (options->out.empty()) return "-o OUT is missing: name the file to write";
  // Tests the flag and not the values, so an option that only repeats a default, such as
  // '--delimiter comma' with dat, is refused as well.
  if (csv_options && options->format->format != ExportFormat::kCsv) {
    return "--columns, --delimiter and --encoding are for csv";
  }
  if (dxf_options && options->format->format != ExportFormat::kDxf) {
    return "--2d and --text-height are for dxf";
  }
  return "";
}

}  // namespace

int RunExport(const Args& args) {
  // Looks through all arguments before any parsing, so help wins over errors elsewhere on the
  // line, and even '-o --help' prints it.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      PrintUsage(stdout);
      return 0;
    }
  }
  Options options;
  std::string error = ParseOptions(args, &options);
  if (!error.empty()) return UsageError(error);

  PointInput input;
  // Leaving here means ExportPoints is never called, so a failed read cannot touch OUT.
  if (!ReadPointInput("export", options.file, options.from, &input)) return 1;
  // Ctrl-C stops the export; the temporary files go, OUT stays as it was.
  CancelToken cancel;
  // Only a pointer is stored, so cancel has to live until ExportPoints has returned.
  options.exporting.cancel = &cancel;
  ExportResult result;
  // The export fills result by reference, so result is read only after this call is back.
  const int signal = RunStoppableBySignal(
      cancel, [] {}, [&] { result = ExportPoints(input.set.points, options.out, options.exporting); });
  // The result decides before the signal does: an export that finished in spite of a late Ctrl-C
  // still counts as written and gives 0. One that was stopped gives 128 plus the signal, 130 for
  // SIGINT (2).
  if (!result.ok) {
    std::fprintf(stderr, "pqv120-cli export: %s\n", result.message.c_str());
    return signal ? 128 + signal : 1;
  }
  for (const std::string& warning : result.warnings) {
    std::fprintf(stderr, "pqv120-cli export: warning: %s\n", warning.c_str());
  }
  std::fprintf(stderr, "%s", input.kind_line.c_str());
  // Lines without a point are only counted here; they do not change the exit status.
  if (!input.set.unread.empty()) {
    std::fprintf(stderr, "%zu lines give no point; 'pqv120-cli points' lists them\n",
                 input.set.unread.size());
  }
  std::string files;
  // A format may write several files; the separator is left out before the first, giving 'a.shp,
  // a.shx'.
  for (const std::string& file : result.files) files += (files.empty() ? "" : ", ") + file;
  std::fprintf(stderr, "%zu points written to %s\n", result.written, files.c_str());
  return 0;
}

}  // namespace pqv::cli
