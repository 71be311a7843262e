// The lines of the code table in a GIS file beside the points: fields code,
// string (the string number), points (how many) and closed (0 or 1). A
// closed line is a Polygon where the layer holds any geometry (GeoPackage,
// GeoJSON, KML), else a LineString back to its first point (Shapefile, one
// geometry type a file). GeoJSON holds one collection a file: there the lines
// join the points' features, with the line's name as their name.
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

// The layer "lines" with its fields; nullptr with *error (UTF-8, GDAL's reason added).
OGRLayer* CreateLinesLayer(GDALDataset* dataset, bool with_z, bool polygons,
                           const OGRSpatialReference* system, std::vector<const char*> layer_options,
                           std::string* error);

// The fields of the lines, added to a layer that has others.
bool CreateLineFields(OGRLayer* layer);

// A layer that holds points and lines alike.
OGRwkbGeometryType AnyGeometry(bool with_z);

bool WriteGisLines(OGRLayer* layer, const std::vector<CodeLine>& lines, const FilePlaces& places,
                   bool with_z, bool polygons, std::string* error);

}  // namespace pqv
