// The points of the window's text, read the way the conversions read it: one
// reader for each kind of text that holds points. Pure and cheap enough to
// read again after every change of the text.
#pragma once

#include <string_view>

#include "points/point_set.h"

namespace pqv {

PointSet ReadOrtiqPointSet(std::string_view text);   // name, code, east, north, height lines
PointSet ReadTqx100PointSet(std::string_view text);  // 128-byte blocks of '_' fields
PointSet ReadTqx250PointSet(std::string_view text);  // coordinate records 08TP, 08KI, 02TP
PointSet ReadAnglePointSet(std::string_view text);   // stations, target heights, 09F1 observations
PointSet ReadPqv900PointSet(std::string_view text);  // name, east, north, height, code lines

}  // namespace pqv
