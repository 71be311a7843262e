/*
 * Computes the plan distance, bearing and differences between two points, and writes an angle as
 * degrees, minutes and seconds.
 */
#include "points/point_measure.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace pqv {

Measurement Measure(const Point& from, const Point& to) {
  Measurement m;
  m.delta_east = to.east - from.east;
  m.delta_north = to.north - from.north;
  m.distance = std::hypot(m.delta_east, m.delta_north);
  if (from.height && to.height) m.delta_height = *to.height - *from.height;
  // Coincident points get no bearing: atan2(0, 0) is 0 and would pass for due north.
  if (m.distance > 0) {
    // atan2 of east over north: clockwise from north, as surveyors turn.
    double degrees = std::atan2(m.delta_east, m.delta_north) * 180 / std::numbers::pi;
    // atan2 gives -180 to 180: due west comes out as -90 and becomes 270.
    if (degrees < 0) degrees += 360;
    m.bearing = degrees;
  }
  return m;
}

std::string FormatDms(double degrees) {
  // Rounding to whole seconds before the split makes the carry work: 63.43495 gives 228366
  // seconds, that is 63, 26 and 6.
  long long seconds = std::llround(degrees * 3600);
  seconds %= 360LL * 3600;
  // % keeps the sign of the dividend: -0.25 degrees is -900 seconds, which becomes 1295100, or
  // 359°45'00".
  if (seconds < 0) seconds += 360LL * 3600;
  char text[32];
  std::snprintf(text, sizeof text, "%lld\xC2\xB0%02lld'%02lld\"", seconds / 3600,
                seconds / 60 % 60, seconds % 60);
  return text;
}

}  // namespace pqv
