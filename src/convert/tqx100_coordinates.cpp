/*
 * Takes the closed '_' fields of the block stream four at a time as name, x, y and height, and
 * hands over a point when its height closes. The line test and the field sink share their state:
 * the test runs before the fields of its line are cut, so the offset it stores is the line those
 * fields close in. The conversion writes each point as it arrives.
 */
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
  // For " x+000001000" the number begins at the third byte, and 1000 mm gives 1 m; a field with no
  // more than its tag counts as 0.
  double millimetres = field.size() > 2 ? ParseDouble(field.substr(2)) : 0.0;
  return millimetres * 0.001;
}

// Tells a height written as zero from one left blank, which the number alone might not.
bool HoldsValue(std::string_view field) {
  return field.size() > 2 && field.find_first_not_of(' ', 2) != std::string_view::npos;
}

bool HoldsCoordinateLetters(std::string_view line) {
  return line.find('x') != std::string_view::npos && line.find('y') != std::string_view::npos &&
         line.find('z') != std::string_view::npos;
}

}  // namespace

Tqx100Reading ReadTqx100Points(std::string_view text, const Tqx100PointSink& sink) {
  Tqx100Reading reading;
  if (!HasTqx100Lines(text)) {
    reading.status = Tqx100Reading::Status::kNoLines;
    return reading;
  }

  std::int64_t fields = 0;
  std::string name;
  Tqx100Point point;
  size_t line_offset = 0;      // the line being read
  size_t field_begins_at = 0;  // the line in which the open field began
  bool any_block = false;

  // Until the first field closes, every line must look like coordinate data.
  auto line_test = [&](std::string_view line, std::string_view, size_t offset) {
    if (fields == 0 && !HoldsCoordinateLetters(line)) {
      reading.stop_offset = offset;
      return BlockLine::kStop;
    }
    // The size includes the CR. A short line is noted but still answered with kRead, as the walk
    // appends nothing from it.
    if (line.size() < kTqx100BlockSize && line.find_first_not_of(" \r") != std::string_view::npos) {
      reading.short_lines.push_back(offset);
    }
    line_offset = offset;
    if (!any_block && line.size() >= kTqx100BlockSize) {
      field_begins_at = offset;  // the first field opens in the first block
      any_block = true;
    }
    return BlockLine::kRead;
  };
  auto on_field = [&](std::string_view field) {
    ++fields;
    switch (fields % 4) {
      case 1:
        // Takes off one '+' at most.
        if (!field.empty() && field.front() == '+') field.remove_prefix(1);
        name.assign(field);  // trailing spaces belong to the name
        // Still the line where this name began, since field_begins_at moves on only after the
        // switch.
        point.text_offset = field_begins_at;
        break;
      case 2:
        point.x = MillimetreFieldAsMetres(field);
        break;
      case 3:
        point.y = MillimetreFieldAsMetres(field);
        break;
      case 0:
        point.height = MillimetreFieldAsMetres(field);
        point.height_written = HoldsValue(field);
        point.name = name;
        ++reading.points;
        sink(point);
        break;
    }
    // The '_' that closed this field also opens the next, so the next one begins in the current
    // line.
    field_begins_at = line_offset;
  };

  if (!ReadTqx100Blocks(text, line_test, on_field)) {
    reading.status = Tqx100Reading::Status::kWrongFormat;
    return reading;
  }
  // Six closed fields leave 2: the name and x of a second point. The offset tells where that point
  // began and has a meaning only when the count is not 0.
  reading.pending_fields = static_cast<int>(fields % 4);
  reading.pending_offset = point.text_offset;
  return reading;
}

ConversionResult ConvertTqx100Coordinates(std::string_view text) {
  if (!HasTqx100Lines(text)) return ConversionResult::Failure(kConversionFailed);

  return RunConversion([text](ConversionOutput& out) -> std::string {
    Tqx100Reading reading = ReadTqx100Points(text, [&](const Tqx100Point& point) {
      // The name fills the code place too, and y goes before x: x 1000, y 2000 and z 3000 mm end
      // the line with 2.000,1.000,3.000.
      AppendOrtiqLine(out, point.name, point.name, point.y, point.x, point.height);
    });
    // Must come before the count: the walk stops only while no field has closed, so points is 0
    // here as well and the other message would hide this one.
    if (reading.status == Tqx100Reading::Status::kWrongFormat) return kWrongFileFormat;
    return reading.points == 0 ? kConversionFailed : "";
  });
}

}  // namespace pqv
