#include "convert/tqx100_coordinates.h"

#include <cstdint>
#include <string>

#include "convert/conversion_messages.h"
#include "convert/ortiq_line.h"
#include "convert/tqx100_block_stream.h"
#include "core/numbers.h"

namespace pqv {
namespace {

// A value field: two tag characters (" x", " y", " z"), then millimetres.
double MillimetreFieldAsMetres(std::string_view field) {
  double millimetres = field.size() > 2 ? ParseDouble(field.substr(2)) : 0.0;
  return millimetres * 0.001;
}

bool HoldsCoordinateLetters(std::string_view line) {
  return line.find('x') != std::string_view::npos && line.find('y') != std::string_view::npos &&
         line.find('z') != std::string_view::npos;
}

}  // namespace

ConversionResult ConvertTqx100Coordinates(std::string_view text) {
  if (!HasTqx100Lines(text)) return ConversionResult::Failure(kConversionFailed);

  return RunConversion([text](ConversionOutput& out) -> std::string {
    std::int64_t fields = 0;
    std::string name;
    double x = 0, y = 0;

    // Until the first field closes, every line must look like coordinate data.
    auto line_test = [&](std::string_view line, std::string_view) {
      if (fields == 0 && !HoldsCoordinateLetters(line)) return BlockLine::kStop;
      return BlockLine::kRead;
    };
    auto on_field = [&](std::string_view field) {
      ++fields;
      switch (fields % 4) {
        case 1:
          if (!field.empty() && field.front() == '+') field.remove_prefix(1);
          name.assign(field);  // trailing spaces belong to the name
          break;
        case 2:
          x = MillimetreFieldAsMetres(field);
          break;
        case 3:
          y = MillimetreFieldAsMetres(field);
          break;
        case 0:
          AppendOrtiqLine(out, name, name, y, x, MillimetreFieldAsMetres(field));
          break;
      }
    };

    if (!ReadTqx100Blocks(text, line_test, on_field)) return kWrongFileFormat;
    return fields < 4 ? kConversionFailed : "";
  });
}

}  // namespace pqv
