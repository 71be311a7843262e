// Points of a GeoJSON, GeoPackage, Shapefile or KML file, through GDAL.
#pragma once

#include <string>

#include "export/point_import.h"

namespace pqv {

// The features that are points with coordinates, their fields name, code and
// height by the header words' table (the height field, else the geometry's
// z); `driver` is GDAL's name of the format.
ImportResult ImportGis(const std::string& path, const char* driver, const ImportOptions& options);

}  // namespace pqv
