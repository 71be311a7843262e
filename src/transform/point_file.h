// The points of a file for a transformation: a text of one of the window's
// kinds (ORTIQ lines, a download), told from its bytes, or any file the
// imports read (CSV, DXF, GeoJSON, GeoPackage, Shapefile, KML, .dat, LandXML).
#pragma once

#include <string>
#include <string_view>

#include "points/point_set.h"

namespace pqv {

struct PointFile {
  bool ok = false;
  std::string message;  // UTF-8: why no point was read
  PointSet set;
};

// bytes are the file's. Files ending .txt are read as a kind where one fits,
// else as CSV; the other endings of the imports go through the import.
PointFile ReadPointFile(const std::string& path, std::string_view bytes);

// The points of the window's text, of the kind it holds.
PointFile ReadPointText(std::string_view text);

}  // namespace pqv
