// ORTIQ coordinates from PQV900 data (command 32783).
#pragma once

#include <string_view>

#include "convert/conversion_result.h"

namespace pqv {

// The word at the start of a comma-separated field: leading spaces passed
// over, then the bytes up to the first space, comma, LF or the end of the text.
std::string_view ReadCsvWord(std::string_view field);

// Every line of the CR line walk with four commas or more (name, y, x, height,
// code) becomes name, code, y, x, height, the numbers copied as written.
// "转换失败" when there is none.
ConversionResult ConvertPqv900Coordinates(std::string_view text);

}  // namespace pqv
