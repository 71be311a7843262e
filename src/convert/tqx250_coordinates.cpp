/*
 * Turns each line that ReadCoordinateRecord accepts into one ORTIQ line, handing over y before x
 * for the order east, north. The number of lines written, not of lines read, decides about
 * failure.
 */
#include "convert/tqx250_coordinates.h"

#include "convert/conversion_messages.h"
#include "convert/ortiq_line.h"
#include "convert/tqx250_record.h"
#include "core/text_lines.h"

namespace pqv {

ConversionResult ConvertTqx250Coordinates(std::string_view text) {
  return RunConversion([text](ConversionOutput& out) -> std::string {
    WalkLinesCr(text, [&](std::string_view line) {
      CoordinateRecord record;
      if (!ReadCoordinateRecord(line, &record)) return;
      AppendOrtiqLine(out, record.name, record.code, record.y, record.x, record.height);
    });
    return out.Lines() == 0 ? kConversionFailed : "";
  });
}

}  // namespace pqv
