// Point-code encoding of a TQX100 point-code download (command 32779).
#pragma once

#include <string_view>

#include "convert/conversion_result.h"

namespace pqv {

// Reads the TQX100 block stream of the lines that hold a ':' (and of a line
// that carries the rest of a code begun on the line before) and writes one
// line "number,text" for every field that has, from its first ':' on, three
// bytes of code number and at least one byte of code text. The code text is
// copied byte for byte, trailing spaces included. "转换失败" when the text has no
// TQX100 lines or no code.
ConversionResult EncodePointCodes(std::string_view text);

}  // namespace pqv
