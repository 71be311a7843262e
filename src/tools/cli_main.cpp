// pqv120-cli: the program's transfers and conversions from the command line.
#include "tools/cli_commands.h"
#include "tools/tool_arguments.h"
#include "tools/tool_io.h"
#include "tools/tool_subcommands.h"

namespace {

constexpr const char* kUsage =
    "Usage: pqv120-cli COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  --help            show this text\n"
    "  --version         show the version and the licence\n"
    "  convert KIND [FILE]\n"
    "                    convert downloaded data from FILE (or standard input) to\n"
    "                    standard output; KIND: tqx100, tqx250, pqv900 or angles\n"
    "                    (ORTIQ coordinate lines), pcode (one point code a line).\n"
    "                    'pqv120-cli convert --help' tells more.\n"
    "  records [--describe] KIND [FILE]\n"
    "                    the upload records a text gives, raw or described;\n"
    "                    'records --help' lists the kinds\n"
    "  download --mode 1|2|3 [-o FILE] [--no-archive] [line options]\n"
    "                    receive what the instrument sends, byte for byte;\n"
    "                    'download --help' tells more\n"
    "  upload KIND [FILE] [--yes] [line options]\n"
    "                    send the upload records of a text to the instrument;\n"
    "                    'upload --help' tells more\n"
    "  ports [set COMn DEVICE | clear COMn]\n"
    "                    the serial devices present and the device each COM name\n"
    "                    opens; set or clear this user's mapping of a COM name\n"
    "  points [FILE] [--from KIND]\n"
    "                    the kind of data in FILE, its points with their lines and\n"
    "                    the survey check's findings; 'points --help' tells more\n"
    "  export FORMAT [FILE] -o OUT [--from KIND] [--crs EPSG:N] [format options]\n"
    "                    write the points of FILE to a dxf, csv, geojson, kml, gpkg\n"
    "                    or shp file; 'export --help' tells more\n"
    "  import [--crs EPSG:N] [--columns LIST] FILE\n"
    "                    the points of a csv, dxf, geojson, gpkg or shp file as ORTIQ\n"
    "                    coordinate lines on standard output; 'import --help' tells more\n"
    "  archive list|show N|export N -o FILE|note N TEXT|verify\n"
    "                    the archive of every transfer, bytes as received;\n"
    "                    'archive --help' tells more\n";

constexpr pqv::tool::SubCommand kCommands[] = {
    {"convert", pqv::cli::RunConvert},
    {"records", pqv::cli::RunRecords},
    {"download", pqv::cli::RunDownload},
    {"upload", pqv::cli::RunUpload},
    {"ports", pqv::cli::RunPorts},
    {"points", pqv::cli::RunPoints},
    {"export", pqv::cli::RunExport},
    {"import", pqv::cli::RunImport},
    {"archive", pqv::cli::RunArchive},
};

}  // namespace

int main(int argc, char** argv) {
  pqv::tool::TakeUtf8Arguments(&argc, &argv);
  pqv::cli::PrepareStandardStreams();
  return pqv::tool::RunSubCommand("pqv120-cli", kUsage, kCommands, argc, argv);
}
