// The lines of the code table as a layer of a GIS file beside the points:
// fields code, string (the string number), points (how many) and closed (0
// or 1). A closed line is a Polygon where the layer holds any geometry
// (GeoPackage, GeoJSON), else a LineString back to its first point
// (Shapefile, one geometry type a file).
#pragma once

#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <array>
#include <string>
#include <vector>

#include "linework/code_lines.h"

namespace pqv {

// Each point's place in the file's system (x, y, z), by the points' indices.
using FilePlaces = std::vector<std::array<double, 3>>;

// Writes the layer "lines"; false with *error (UTF-8, GDAL's reason added).
bool WriteGisLines(GDALDataset* dataset, const std::vector<CodeLine>& lines,
                   const FilePlaces& places, bool with_z, bool polygons,
                   const OGRSpatialReference* system, std::vector<const char*> layer_options,
                   std::string* error);

}  // namespace pqv
