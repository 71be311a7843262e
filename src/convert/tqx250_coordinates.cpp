#include "convert/tqx250_coordinates.h"

#include <string>

#include "convert/conversion_messages.h"
#include "convert/ortiq_line.h"
#include "convert/tqx250_record.h"
#include "core/text_lines.h"

namespace pqv {

ConversionResult ConvertTqx250Coordinates(std::string_view text) {
  std::string output;
  bool converted = false;
  for (std::string_view line : WalkLinesCr(text)) {
    CoordinateRecord record;
    if (!ReadCoordinateRecord(line, &record)) continue;
    AppendOrtiqLine(output, record.name, record.code, record.y, record.x, record.height);
    converted = true;
  }
  if (!converted) return ConversionResult::Failure(kConversionFailed);
  return ConversionResult::Success(std::move(output));
}

}  // namespace pqv
