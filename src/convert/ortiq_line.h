// The ORTIQ coordinate line every coordinate conversion writes: name, code,
// y (east), x (north), height, joined by single commas, ended by CR LF.
#pragma once

#include <string_view>

#include "convert/conversion_output.h"

namespace pqv {

// Appends the five fields exactly as given, the numbers as the data wrote them.
void AppendOrtiqLine(ConversionOutput& out, std::string_view name, std::string_view code,
                     std::string_view y, std::string_view x, std::string_view height);

// Appends the line with the three numbers written with "%.3f".
void AppendOrtiqLine(ConversionOutput& out, std::string_view name, std::string_view code, double y,
                     double x, double height);

}  // namespace pqv
