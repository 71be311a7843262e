// pqv120-cli import [--crs EPSG:N] [--columns LIST] FILE: points of a CAD or
// GIS file as ORTIQ coordinate lines on standard output.
#include <cstdio>
#include <string>

#include "export/point_import.h"
#include "tools/cli_commands.h"
#include "tools/tool_io.h"

namespace pqv::cli {
namespace {

// Parses the arguments, gives the single FILE to ImportPoints and writes the text it returns to
// standard output. Problems, errors and the closing count go to standard error, so the coordinate
// lines can be redirected or piped on their own. FILE is opened only after the whole command line
// has been accepted, and no coordinate line is written unless the import succeeded.
void PrintUsage(std::FILE* to) {
  std::fputs("Usage: pqv120-cli import [--crs EPSG:N] [--columns LIST] FILE\n"
             "\n"
             "Reads the points of FILE and writes them to standard output as ORTIQ\n"
             "coordinate lines (name, code, east, north, height; code page 936, CR LF),\n"
             "ready for 'pqv120-cli upload tqx100' or 'upload tqx250'. What cannot be\n"
             "taken is listed on standard error. FILE is one of:\n"
             "  .csv .txt   a header naming the columns (name, east, north, height, code,\n"
             "              or P, E, N, Z, D; 点号/点名, 东坐标, 北坐标, 高程, 编码/代码; X as\n"
             "              north and Y as east), or --columns; commas, or semicolons\n"
             "              with decimal commas; UTF-8 or code page 936\n"
             "  .dxf        block references with a name attribute (NAME, PT, 点号, 点名\n"
             "              and the like), code and height from attributes, the layer and\n"
             "              the insertion point; POINT entities with the nearest label as\n"
             "              the name where it is clearly theirs (else listed); a drawing\n"
             "              cut short is refused\n"
             "  .geojson .json .gpkg .shp .kml\n"
             "              point features: the fields name and code, the height field or\n"
             "              the geometry's z; a Shapefile without .cpg in the code page\n"
             "              of its DBF, else code page 936 where its text is not UTF-8\n"
             "  .dat        name, code, east, north, height a line (code page 936)\n"
             "  .xml .landxml\n"
             "              LandXML CgPoint elements: northing easting elevation\n"
             "\n"
             "  --crs EPSG:N     the grid to write the points in, for instance EPSG:4547\n"
             "                   (CGCS2000 / 3-degree Gauss-Kruger CM 114E): points in\n"
             "                   another system, and GeoJSON's longitude and latitude, are\n"
             "                   transformed into it; without it they are taken as they\n"
             "                   stand, and longitude and latitude are refused\n"
             "  --columns LIST   csv: the columns by their place, for instance P,N,E,Z,D;\n"
             "                   a header line, if there is one, is passed over\n"
             "\n"
             "Exit status: 0 when points were read (the listed problems apart); 1 when none\n"
             "could be read or the file is refused; 2 for a usage error.\n",
             to);
}

// Gives back the status for a usage error, so that RunImport can return the call itself.
int UsageError(const std::string& error) {
  std::fprintf(stderr, "pqv120-cli import: %s\n\n", error.c_str());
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
    // Acts only when the loop gets here, so the order counts: '--help --bogus' prints help and
    // returns 0, while '--bogus --help' is a usage error. In '--crs --help' the second word is
    // taken as the value.
    if (arg == "--help" || arg == "-h") {
      PrintUsage(stdout);
      return 0;
    } else if (arg == "--crs" || arg == "--columns") {
      if (i + 1 >= args.size()) return UsageError(arg + " needs a value");
      // Moves past the value so that it is not taken for FILE in the next round. arg still refers
      // to the option, which the choice of parser below depends on.
      const std::string& value = args[++i];
      // Both parsers return false with the reason in error, so one check serves the two. A
      // repeated option is parsed into the same field again.
      bool parsed = arg == "--crs" ? ParseCoordinateSystem(value, &options.system, &error)
                                   : ParseCsvColumns(value, &options.csv_columns, &error);
      if (!parsed) return UsageError(error);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return UsageError("unknown option '" + arg + "'");
    } else {
      operands.push_back(arg);
    }
  }
  if (operands.empty()) return UsageError("FILE is missing");
  // One file a run: a second operand is refused, not ignored.
  if (operands.size() > 1) return UsageError("too many arguments");

  ImportResult result = ImportPoints(operands[0], options);
  // Printed before ok is looked at, so the details of a refused file are shown as well as its
  // final message. Problems alone do not make the command fail.
  for (const std::string& problem : result.problems) {
    std::fprintf(stderr, "pqv120-cli import: %s\n", problem.c_str());
  }
  if (!result.ok) {
    std::fprintf(stderr, "pqv120-cli import: %s\n", result.message.c_str());
    return 1;
  }
  // A failed write, to a full disk for instance, must give 1, or a script would take a cut-off
  // output for a complete one. The count below is then not printed either.
  if (!WriteStdout(result.text)) {
    std::fputs("pqv120-cli import: cannot write standard output\n", stderr);
    return 1;
  }
  std::fprintf(stderr, "pqv120-cli import: %zu points read from %s\n", result.points,
               operands[0].c_str());
  return 0;
}

}  // namespace pqv::cli
