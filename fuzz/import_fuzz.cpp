// The import of one file format (PQV120_FUZZ_KIND: its ending) over any
// bytes: it never crashes; what it takes is coordinate lines the uploads
// read, one a point, each with four commas, two numbers and CR LF; what it
// refuses, it says why.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "export/point_import.h"
#include "fuzz_check.h"
#include "points/number_text.h"

namespace pqv::fuzz {
namespace {

// The input goes through a file, as the import reads one: in the run's scratch
// folder (TMPDIR, which scripts/fuzz.sh makes and removes), gone at exit.
const std::string& InputPath() {
  static const std::string path = [] {
    std::string made = (std::filesystem::temp_directory_path() /
                        ("pqv120-import-fuzz-" + std::to_string(getpid()) + "." PQV120_FUZZ_KIND))
                           .string();
    std::atexit([] { std::remove(InputPath().c_str()); });
    return made;
  }();
  return path;
}

// name,code,east,north,height: no space or control byte in the words, numbers
// where the numbers go (the height may be empty).
bool IsCoordinateLine(std::string_view line) {
  std::vector<std::string_view> fields;
  for (size_t comma; (comma = line.find(',')) != std::string_view::npos; line.remove_prefix(comma + 1)) {
    fields.push_back(line.substr(0, comma));
  }
  fields.push_back(line);
  if (fields.size() != 5) return false;
  for (std::string_view word : {fields[0], fields[1]}) {
    for (char c : word) {
      if (c == ' ' || static_cast<unsigned char>(c) < 0x20) return false;
    }
  }
  return ReadNumberText(fields[2]) && ReadNumberText(fields[3]) &&
         (fields[4].empty() || ReadNumberText(fields[4]));
}

}  // namespace
}  // namespace pqv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pqv;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream file(fuzz::InputPath(), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  ImportOptions options;
  // Degrees need a grid; a Shapefile or GeoPackage in another system is transformed.
  for (std::string_view kind : {"kml", "geojson", "shp", "gpkg"}) {
    if (kind == PQV120_FUZZ_KIND) options.system.epsg = 4547;
  }
  ImportResult result = ImportPoints(fuzz::InputPath(), options);
  if (!result.ok) {
    FUZZ_CHECK(!result.message.empty(), bytes);
    return 0;
  }
  size_t lines = 0;
  std::string_view text(result.text);
  while (!text.empty()) {
    size_t end = text.find("\r\n");
    FUZZ_CHECK(end != std::string_view::npos, bytes);
    FUZZ_CHECK(fuzz::IsCoordinateLine(text.substr(0, end)), bytes);
    text.remove_prefix(end + 2);
    ++lines;
  }
  FUZZ_CHECK(lines == result.points && lines > 0, bytes);
  return 0;
}
