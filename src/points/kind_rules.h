// How each kind of text that holds points is told from the others. Each rule
// is given what reading a text as its kind gave, at least one point, and says
// whether the text fits and, in *why (UTF-8), what in it makes it fit or not.
#pragma once

#include <string>

#include "core/language_text.h"
#include "points/point_set.h"

namespace pqv {

// Comma-separated lines: at least as many lines read as points as lines that
// do not. fields says in *why what the lines hold, %1 the count of points:
// {"%1 lines of name, code, ...", "%1 行点名、编码、..."}. A new kind of comma
// lines writes its rule with it.
bool FitsCommaLines(const PointSet& set, const Text& fields, std::string* why);
bool FitsOrtiqLines(const PointSet& set, std::string* why);
bool FitsPqv900Lines(const PointSet& set, std::string* why);
// Records: any point read fits.
bool FitsTqx100Blocks(const PointSet& set, std::string* why);
bool FitsTqx250Records(const PointSet& set, std::string* why);
// Angle and distance data: at least one observation.
bool FitsObservations(const PointSet& set, std::string* why);

}  // namespace pqv
