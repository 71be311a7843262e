/*
 * Checks the unpacking of packed angles and the whole way from record text to finished coordinate
 * lines. Station, Target and Shot build single records with their fields at fixed byte offsets, so
 * a case reads as a short field session. The conversion tests compare the complete output text,
 * which also pins the order of the lines and which records write none.
 */
#include "convert/angle_distance.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/testing/tqx250_test_records.h"

namespace pqv {
namespace {

using testing_records::Record;

TEST(DmsToDegrees, UnpacksDegreesMinutesAndSeconds) {
  struct Case {
    double packed, degrees;
  } cases[] = {
      {90.3, 90.5},          {123.453, 123.7583333}, {-12.3, -12.5}, {0.003, 0.0083333},
      {12.31, 12.5166667},   {85.3015, 85.5041667},  {85.301525, 85.5042361},
      {0, 0},                {274.2945, 274.4958333},
  };
  // The expected degrees are rounded to seven decimals, up to 5e-8 off, which sets the tolerance.
  for (const auto& c : cases) {
    EXPECT_NEAR(DmsToDegrees(c.packed), c.degrees, 5e-8) << c.packed;
  }
}

TEST(DmsToDegrees, AHairBelowAWholeDegreeIsThatDegree) {
  // Truncation gives 99 minutes, which turns into 31 degrees and -1 minute; the remaining 99.9999
  // seconds carry back to 0 minutes and -0.0001 seconds. The result is about 2.8e-8 below 31.
  double degrees = DmsToDegrees(30.99999999);
  EXPECT_LT(degrees, 31.0);
  EXPECT_GT(degrees, 31.0 - 1e-7);
  EXPECT_NEAR(DmsToDegrees(10.5999999999), 11.0, 1e-7);  // 10 degrees 60 minutes
}

// x at offset 20 is north and y at offset 36 is east, so kStation comes out as 200.000 before
// 100.000.
std::string Station(const char* x, const char* y, const char* height, const char* instrument) {
  return Record("02TP", {{6, "ST1"}, {20, x}, {36, y}, {52, height}, {68, instrument},
                         {84, "STN"}}) + "\r\n";
}

std::string Target(const char* height) { return Record("03NM", {{5, height}}) + "\r\n"; }

// Without a code the output has nothing between its first two commas, as in "N,,200.000".
std::string Shot(const char* name, const char* distance, const char* zenith,
                 const char* horizontal, const char* code = "") {
  return Record("09F1", {{6, name}, {36, distance}, {52, zenith}, {68, horizontal},
                         {84, code}}) + "\r\n";
}

const std::string kStation = Station("100.000", "200.000", "10.000", "1.500");
const std::string kStationLine = "ST1,STN,200.000,100.000,10.000\r\n";

// In the worked example 85.3015 is 85.5041667 degrees and 210.1545 is 210.2625. The slope of
// 123.456 then gives 123.076 horizontally, which puts the point 62.026 west and 106.304 south of
// the station. Its height is 10.000 + 1.500 - 1.800 plus a rise of 9.677, which makes 19.377.
TEST(ConvertAngleDistance, ReducesObservationsFromTheLastStation) {
  struct Case {
    const char* what;
    std::string text;
    std::string output;
  } cases[] = {
      {"the worked example",
       kStation + Target("1.800") + Shot("P1", "123.456", "85.3015", "210.1545", "WALL"),
       kStationLine + "P1,WALL,137.974,-6.304,19.377\r\n"},
      {"the same shot in the second face",
       kStation + Target("1.800") + Shot("P1", "123.456", "274.2945", "210.1545", "WALL"),
       kStationLine + "P1,WALL,137.974,-6.304,19.377\r\n"},
      {"level shots to the north and to the east",
       kStation + Target("1.800") + Shot("N", "50", "90", "0") + Shot("E", "50", "90", "90"),
       kStationLine + "N,,200.000,150.000,9.700\r\nE,,250.000,100.000,9.700\r\n"},
      {"a slope distance of 0.050 is no observation, 0.051 is",
       kStation + Shot("A", "0.050", "90", "0") + Shot("B", "0.051", "90", "0"),
       kStationLine + "B,,200.000,100.051,11.500\r\n"},
      {"a slope distance that is not a number is not above 0.05 either",
       kStation + Shot("A", "nan", "90", "0"), kStationLine},
      {"before any station: from zero, instrument height zero",
       Shot("P", "10", "90", "180"), "P,,0.000,-10.000,0.000\r\n"},
      {"a target height given after a shot does not change it",
       kStation + Shot("P", "10", "90", "0") + Target("2"),
       kStationLine + "P,,200.000,110.000,11.500\r\n"},
      {"a later station replaces the earlier one",
       kStation + Station("0", "0", "0", "0") + Shot("P", "10", "90", "0"),
       kStationLine + "ST1,STN,0.000,0.000,0.000\r\nP,,0.000,10.000,0.000\r\n"},
      {"the slope distance is read only up to offset 47",
       Record("09F1", {{6, "P"}, {36, "10.000000000"}, {48, "9"}, {52, "90"}}) + "\r\n",
       "P,,0.000,10.000,0.000\r\n"},
      {"coordinate records come out in their place, other lines are passed over",
       "TITLE\r\n" + Shot("P", "10", "90", "0") +
           Record("08tp", {{6, "Q"}, {20, "1"}, {36, "2"}, {52, "3"}, {68, "C"}}) + "\r\n",
       "P,,0.000,10.000,0.000\r\nQ,C,2.000,1.000,3.000\r\n"},
      {"an empty line ends the walk",
       kStation + "\r\n" + Shot("P", "10", "90", "0"), kStationLine},
      {"a code word runs to the end of the line",
       Shot("P", "10", "90", "0", std::string(120, 'C').c_str()),
       "P," + std::string(120, 'C') + ",0.000,10.000,0.000\r\n"},
  };
  for (const auto& c : cases) {
    ConversionResult result = ConvertAngleDistance(c.text);
    EXPECT_TRUE(result.ok) << c.what;
    EXPECT_EQ(result.text, c.output) << c.what;
  }
}

// The texts fail for different reasons: nothing to read, a shot that lost its first byte and so
// its record kind, records that write no line of their own, and an empty line that ends the walk
// before the station.
TEST(ConvertAngleDistance, FailsWhenNoLineComesOut) {
  for (std::string text : {std::string(""), Shot("P", "10", "90", "0").substr(1),
                           Target("1") + Shot("P", "0.01", "90", "0") + "TITLE\r\n",
                           "\r\n" + kStation}) {
    ConversionResult result = ConvertAngleDistance(text);
    EXPECT_FALSE(result.ok) << text;
    EXPECT_EQ(result.message, "转换失败") << text;
  }
}

}  // namespace
}  // namespace pqv
