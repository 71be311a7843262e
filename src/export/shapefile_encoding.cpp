#include "export/shapefile_encoding.h"

#include <filesystem>
#include <fstream>

#include "core/utf8_path.h"

namespace pqv {
namespace {

// A side file of the Shapefile by its ending, in either letter case.
std::filesystem::path SideFile(const std::filesystem::path& shp, const char* lower,
                               const char* upper) {
  std::filesystem::path side = shp;
  side.replace_extension(lower);
  std::error_code ignored;
  if (std::filesystem::exists(side, ignored)) return side;
  side.replace_extension(upper);
  return std::filesystem::exists(side, ignored) ? side : std::filesystem::path();
}

}  // namespace

bool ShapefileSaysItsEncoding(const std::string& shp_path) {
  const std::filesystem::path shp = PathOfUtf8(shp_path);
  if (!SideFile(shp, ".cpg", ".CPG").empty()) return true;
  const std::filesystem::path dbf = SideFile(shp, ".dbf", ".DBF");
  if (dbf.empty()) return true;
  // The language driver id, byte 29 of the DBF's header: 0 says nothing.
  std::ifstream in(dbf, std::ios::binary);
  char header[32] = {};
  if (!in.read(header, sizeof header)) return true;
  return header[29] != 0;
}

}  // namespace pqv
