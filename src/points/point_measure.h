// Measuring between two points of the plan: the horizontal distance, the
// grid bearing (clockwise from grid north), and the differences in east,
// north and height, from the first point to the second.
#pragma once

#include <optional>
#include <string>

#include "points/point_set.h"

namespace pqv {

struct Measurement {
  double distance = 0;            // metres, in the plane
  double delta_east = 0;          // second minus first
  double delta_north = 0;
  std::optional<double> delta_height;  // when both points have a height
  std::optional<double> bearing;       // degrees in [0, 360); none for a zero distance
};

Measurement Measure(const Point& from, const Point& to);

// Degrees as whole degrees, minutes and seconds, rounded to the second:
// 63°26'06". The seconds carry into the minutes and degrees (359°59'59.7"
// is 0°00'00").
std::string FormatDms(double degrees);

}  // namespace pqv
