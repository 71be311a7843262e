// ORTIQ coordinates from TQX100 data (command 32771).
#pragma once

#include <string_view>

#include "convert/conversion_result.h"

namespace pqv {

// Reads the TQX100 block stream of the text four fields to a point (name, x, y,
// height in millimetres) and writes one ORTIQ line per point, the name also in
// the code field. Fails with "转换失败" when the text has no TQX100 lines or no
// whole point, and with "文件格式不正确" when a line before the first closed
// field lacks one of the letters x, y and z.
ConversionResult ConvertTqx100Coordinates(std::string_view text);

}  // namespace pqv
