// ORTIQ coordinates from TQX200/250 angle and distance data (command 32788).
#pragma once

#include <string_view>

#include "convert/conversion_result.h"

namespace pqv {

// An angle packed as DDD.MMSS (seconds may carry further digits as fractions)
// in decimal degrees, with its sign. A value a hair below a whole degree or
// minute, as decimal fractions often are, reads as that whole degree or minute.
double DmsToDegrees(double packed);

// Coordinate records (08TP, 08KI, 02TP) give their own lines as the TQX200/250
// conversion writes them; each 09F1 observation with a slope distance above
// 0.05 m is reduced from the last 02TP station, its instrument height and the
// last 03NM target height. "转换失败" when no line comes out.
ConversionResult ConvertAngleDistance(std::string_view text);

}  // namespace pqv
