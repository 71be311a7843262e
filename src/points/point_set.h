// The points of a text, each with the line it came from, and the lines that
// give no point, with the reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "points/optional_height.h"
#include "points/point_text.h"

namespace pqv {

// What the data says a point is, where it says it (TQX200/250 records).
enum class PointRole : uint8_t { kUnknown, kControl, kStation, kMeasured };

std::string_view PointRoleName(PointRole role);  // "", "control", "station", "measured"

// A large text holds millions of these, so the record is kept small: short
// texts and the height in place, the line and the station's index in 32 bits
// (PointCollector refuses a line beyond them).
struct Point {
  PointName name;  // bytes of code page 936, spaces around it taken off
  PointText code;  // bytes of code page 936; may be empty
  // What the code's field holds after the code, where the field can hold more
  // than one word ("路边线 B": "B"), spaces around taken off; the code table's
  // control words come from here.
  PointText code_words;
  double east = 0;   // metres
  double north = 0;  // metres
  OptionalHeight height;  // metres; absent when the data holds none
  size_t offset = 0;      // first byte of the line it came from
  uint32_t line = 0;      // that line's number, from 1, as the window shows it
  PointRole role = PointRole::kUnknown;
  bool observed = false;            // reduced from an angle and distance observation
  std::optional<uint32_t> station;  // then the index of its station, if one came before it
};

static_assert(sizeof(Point) <= 80, "a point's record stays small");

// The code's field as the point's text holds it: the code, then a space and
// the code words when there are any ("路边线 B"). Every file the points go to
// holds this one text, so that the code table's control words come back with
// the code.
std::string CodeField(const Point& point);

// A line of the text that gives no point, and why.
struct UnreadLine {
  size_t offset = 0;
  size_t line = 0;
  std::string why;  // UTF-8
};

struct PointSet {
  std::vector<Point> points;
  std::vector<UnreadLine> unread;
  size_t unread_total = 0;  // the lines that give no point, listed in unread or not
  std::string no_points;  // UTF-8: why the text gives no point at all, when it gives none
  // Read from stations and their observations: every station is meant to be
  // followed by observations, every observation to follow a station.
  bool observations = false;
};

}  // namespace pqv
