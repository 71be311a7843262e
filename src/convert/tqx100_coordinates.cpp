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
std::string MillimetreFieldAsMetres(std::string_view field) {
  double millimetres = field.size() > 2 ? ParseDouble(field.substr(2)) : 0.0;
  return FormatFixed(millimetres * 0.001, 3);
}

bool HoldsCoordinateLetters(std::string_view line) {
  return line.find('x') != std::string_view::npos && line.find('y') != std::string_view::npos &&
         line.find('z') != std::string_view::npos;
}

}  // namespace

ConversionResult ConvertTqx100Coordinates(std::string_view text) {
  if (!HasTqx100Lines(text)) return ConversionResult::Failure(kConversionFailed);

  std::string output;
  std::int64_t fields = 0;
  std::string name, x, y;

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
        AppendOrtiqLine(output, name, name, y, x, MillimetreFieldAsMetres(field));
        break;
    }
  };

  if (!ReadTqx100Blocks(text, line_test, on_field)) {
    return ConversionResult::Failure(kWrongFileFormat);
  }
  if (fields < 4) return ConversionResult::Failure(kConversionFailed);
  return ConversionResult::Success(std::move(output));
}

}  // namespace pqv
