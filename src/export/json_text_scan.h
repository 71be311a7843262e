// A look over a GeoJSON file before GDAL reads it, for what GDAL would
// misread quietly or spend long on: a string that writes a NUL (\u0000),
// which GDAL ends the string at, so that a name "A\u0000B" would come in as
// "A"; and a string longer than any line of points (kLongestTextLine), which
// GDAL would read whole before its name or code could be refused.
#pragma once

#include <istream>
#include <string>

namespace pqv {

// Why the file is not read, in the user's language with its name, or "".
std::string ScanJsonTexts(std::istream& in, const std::string& name);

}  // namespace pqv
