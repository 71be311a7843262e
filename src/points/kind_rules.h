// How each kind of text that holds points is told from the others. Each rule
// is given what reading a text as its kind gave, at least one point, and says
// whether the text fits and, in *why (UTF-8), what in it makes it fit or not.
#pragma once

#include <string>

#include "points/point_set.h"

namespace pqv {

// Comma-separated lines: at least as many lines read as points as lines that
// do not. fields (UTF-8) follows the count of points in *why, saying what a
// line holds: " 行点名、编码、东坐标、北坐标、高程". A new kind of comma lines
// writes its rule with it.
bool FitsCommaLines(const PointSet& set, const char* fields, std::string* why);
bool FitsOrtiqLines(const PointSet& set, std::string* why);
bool FitsPqv900Lines(const PointSet& set, std::string* why);
// Records: any point read fits.
bool FitsTqx100Blocks(const PointSet& set, std::string* why);
bool FitsTqx250Records(const PointSet& set, std::string* why);
// Angle and distance data: at least one observation.
bool FitsObservations(const PointSet& set, std::string* why);

}  // namespace pqv
