// ORTIQ coordinates from TQX200/250 angle and distance data (command 32788).
#pragma once

#include <functional>
#include <string_view>

#include "convert/conversion_result.h"
#include "convert/tqx250_record.h"

namespace pqv {

// An angle packed as DDD.MMSS (seconds may carry further digits as fractions)
// in decimal degrees, with its sign. A value a hair below a whole degree or
// minute, as decimal fractions often are, reads as that whole degree or minute.
double DmsToDegrees(double packed);

// What one line of angle and distance data is to the reduction.
struct AngleDistanceLine {
  enum class Kind {
    kCoordinates,       // 08TP, 08KI or 02TP: `record`
    kTargetHeight,      // 03NM: `target_height`
    kObservation,       // 09F1 above 0.05 m: name, code and the reduced coordinates
    kShortObservation,  // 09F1 of 0.05 m or less: gives no point
    kOther,
  };
  Kind kind = Kind::kOther;
  std::string_view line;  // as the CR line walk gives it
  CoordinateRecord record;
  double target_height = 0;
  std::string_view name, code;
  std::string_view code_words;  // what the code's column holds after it (code_words.h)
  double slope_distance = 0;
  double east = 0, north = 0, height = 0;
};
using AngleDistanceSink = std::function<void(const AngleDistanceLine&)>;

// Walks the text with the CR line walk and hands every line to the sink as the
// reduction reads it: each 09F1 observation is reduced from the last 02TP
// station, its instrument height and the last 03NM target height.
void ReadAngleDistance(std::string_view text, const AngleDistanceSink& sink);

// Coordinate records (08TP, 08KI, 02TP) give their own lines as the TQX200/250
// conversion writes them; each observation above 0.05 m its reduced line.
// "转换失败" when no line comes out.
ConversionResult ConvertAngleDistance(std::string_view text);

}  // namespace pqv
