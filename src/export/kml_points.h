// Points as KML for Google Earth and GIS programs: a placemark each at its
// longitude, latitude and height, in a colour of its code.
#pragma once

#include <string>
#include <vector>

#include "export/coordinate_system.h"
#include "export/point_export.h"

namespace pqv {

// The points of the grid named, taken to WGS 84. The fields are those of the
// other GIS exports (code, east, north, height, role, line) as the
// placemark's extended data, the name as its name. The lines of the codes
// follow in a folder of their own (kml_lines.h).
// Writes the file at path, as GDAL names it: ExportPoints gives the one
// beside the target that it moves into place once complete.
ExportResult WriteKmlFile(const std::vector<Point>& points, const std::string& path,
                          const CoordinateSystem& system, const std::vector<CodeLine>& lines);

}  // namespace pqv
