// ORTIQ coordinates from TQX100 data (command 32771).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "convert/conversion_result.h"

namespace pqv {

// One point of the TQX100 coordinate stream: four closed fields.
struct Tqx100Point {
  std::string_view name;          // '+' dropped, trailing spaces kept; lives during the call
  double x = 0;                   // north, metres
  double y = 0;                   // east, metres
  double height = 0;              // metres
  bool height_written = false;    // false when the height field holds nothing past its tag
  size_t text_offset = 0;         // start of the line in which the point's name field begins
};
using Tqx100PointSink = std::function<void(const Tqx100Point&)>;

struct Tqx100Reading {
  enum class Status {
    kRead,
    kNoLines,     // no LF, or the text begins with one
    kWrongFormat  // a line before the first closed field lacks x, y or z
  };
  Status status = Status::kRead;
  std::int64_t points = 0;
  int pending_fields = 0;      // closed fields of a point that the text does not finish
  size_t pending_offset = 0;   // where that point begins
  size_t stop_offset = 0;      // kWrongFormat: the line that lacks x, y or z
  std::vector<size_t> short_lines;  // lines that hold bytes but no whole block
};

// Reads the TQX100 block stream of the text four fields to a point (name, x, y,
// height in millimetres) and hands each point to the sink as it completes.
Tqx100Reading ReadTqx100Points(std::string_view text, const Tqx100PointSink& sink);

// One ORTIQ line per point of ReadTqx100Points, the name also in the code
// field. Fails with "转换失败" when the text has no TQX100 lines or no whole
// point, and with "文件格式不正确" when a line before the first closed field
// lacks one of the letters x, y and z.
ConversionResult ConvertTqx100Coordinates(std::string_view text);

}  // namespace pqv
