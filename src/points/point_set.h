// The points of a text, each with the line it came from, and the lines that
// give no point, with the reason.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pqv {

// What the data says a point is, where it says it (TQX200/250 records).
enum class PointRole { kUnknown, kControl, kStation, kMeasured };

std::string_view PointRoleName(PointRole role);  // "", "control", "station", "measured"

struct Point {
  std::string name;  // bytes of code page 936, spaces around it taken off
  std::string code;  // bytes of code page 936; may be empty
  // What the code's field holds after the code, where the field can hold more
  // than one word ("路边线 B": "B"), spaces around taken off; the code table's
  // control words come from here.
  std::string code_words;
  double east = 0;   // metres
  double north = 0;  // metres
  std::optional<double> height;  // metres; absent when the data holds none
  PointRole role = PointRole::kUnknown;
  size_t offset = 0;  // first byte of the line it came from
  size_t line = 0;    // that line's number, from 1, as the window shows it
  bool observed = false;          // reduced from an angle and distance observation
  std::optional<size_t> station;  // then the index of its station, if one came before it
};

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
