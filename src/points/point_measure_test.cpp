/*
 * Checks Measure against hand-worked figures and FormatDms at the values where seconds round up.
 * The quadrant test sends the bearing of Measure through FormatDms, so a failure there can come
 * from either function; the last test calls FormatDms alone.
 */
#include "points/point_measure.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pqv {
namespace {

Point At(double east, double north, std::optional<double> height = std::nullopt) {
  Point p;
  p.east = east;
  p.north = north;
  p.height = height;
  return p;
}

// Worked by hand from A (1000, 2000, 10): ΔE, ΔN, the distance sqrt(ΔE² + ΔN²)
// and the bearing atan(ΔE / ΔN) taken into its quadrant.
TEST(PointMeasure, DistanceAndBearingInEveryQuadrant) {
  struct Case {
    double east, north;
    double distance;
    const char* bearing;
  };
  // The degree sign is written as its two UTF-8 bytes in a literal of its own: a hex escape takes
  // in the hex digits that follow, so "\xB000" would be read as one escape.
  const Case cases[] = {
      {1000, 2100, 100, "0\xC2\xB0" "00'00\""},             // due north
      {1100, 2000, 100, "90\xC2\xB0" "00'00\""},            // due east
      {1000, 1900, 100, "180\xC2\xB0" "00'00\""},           // due south
      {900, 2000, 100, "270\xC2\xB0" "00'00\""},            // due west
      {1030, 2040, 50, "36\xC2\xB0" "52'12\""},             // NE: atan(3/4) = 36.8699°
      {1040, 1970, 50, "126\xC2\xB0" "52'12\""},            // SE: 90° + atan(3/4)
      {970, 1960, 50, "216\xC2\xB0" "52'12\""},             // SW: 180° + atan(3/4)
      {960, 2030, 50, "306\xC2\xB0" "52'12\""},             // NW: 270° + atan(3/4)
      {1100, 2050, std::sqrt(12500.0), "63\xC2\xB0" "26'06\""},  // atan(2) = 63.4349°
  };
  const Point a = At(1000, 2000, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bearing);
    // The target height of 12.5 against 10 at A gives the height difference of 2.5 in each case.
    const Measurement m = Measure(a, At(c.east, c.north, 12.5));
    EXPECT_NEAR(m.distance, c.distance, 1e-9);
    EXPECT_DOUBLE_EQ(m.delta_east, c.east - 1000);
    EXPECT_DOUBLE_EQ(m.delta_north, c.north - 2000);
    ASSERT_TRUE(m.delta_height.has_value());
    EXPECT_DOUBLE_EQ(*m.delta_height, 2.5);
    ASSERT_TRUE(m.bearing.has_value());
    EXPECT_EQ(FormatDms(*m.bearing), c.bearing);
  }
}

TEST(PointMeasure, ZeroDistanceHasNoBearingAndAMissingHeightNoDeltaH) {
  const Measurement same = Measure(At(5, 5, 1), At(5, 5, 3));
  // An exact comparison is fine here: equal coordinates subtract to exactly 0, which is also the
  // condition for leaving out the bearing.
  EXPECT_EQ(same.distance, 0);
  EXPECT_FALSE(same.bearing.has_value());
  EXPECT_DOUBLE_EQ(*same.delta_height, 2);
  EXPECT_FALSE(Measure(At(0, 0, 1), At(3, 4)).delta_height.has_value());
}

TEST(PointMeasure, SecondsRoundAndCarry) {
  EXPECT_EQ(FormatDms(359.99992), "0\xC2\xB0" "00'00\"");   // 359°59'59.7"
  // llround takes halves away from zero, so 10.5 becomes 11.
  EXPECT_EQ(FormatDms(10.5 / 3600 + 45), "45\xC2\xB0" "00'11\"");  // 10.5" rounds up
  // 12°59'59.6" is 46799.6 seconds, rounded to 46800, which carries through the minutes into 13
  // degrees.
  EXPECT_EQ(FormatDms(12 + 59.0 / 60 + 59.6 / 3600), "13\xC2\xB0" "00'00\"");
  EXPECT_EQ(FormatDms(0.25), "0\xC2\xB0" "15'00\"");
}

}  // namespace
}  // namespace pqv
