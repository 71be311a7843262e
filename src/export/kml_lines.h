// The lines of the codes in a KML file: a folder "lines" of placemarks, each
// a LineString, or a Polygon (not filled) for a closed line, drawn in its
// code's colour, with the code, string number and number of points as
// extended data.
#pragma once

#include <string>
#include <vector>

#include "linework/code_lines.h"

namespace pqv {

// places: each point's "longitude,latitude[,height]", by the points' indices.
std::string KmlLinesFolder(const std::vector<CodeLine>& lines, const std::vector<std::string>& places);

}  // namespace pqv
