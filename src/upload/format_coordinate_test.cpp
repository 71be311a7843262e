#include "upload/format_coordinate.h"

#include <gtest/gtest.h>

#include <limits>

namespace pqv {
namespace {

TEST(FormatCoordinate, SignAndNineMillimetreDigits) {
  struct Case { double metres; const char* token; } cases[] = {
      {1034.25, "+001034250"},   {512.3, "+000512300"},   {12, "+000012000"},
      {-512.3, "-000512300"},    {0.0, "+000000000"},     {-0.0, "+000000000"},
      {0.0004, "+000000000"},    {-0.0004, "-000000000"},  {0.001, "+000000001"},
      {999999.999, "+999999999"}, {1e-300, "+000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatCoordinate(c.metres), c.token) << c.metres;
}

// A half millimetre rounds up, judged on the digits the value is written with,
// also where the binary product lies just below the half or exactly on it.
TEST(FormatCoordinate, RoundsHalfMillimetresUp) {
  struct Case { double metres; const char* token; } cases[] = {
      {0.0025, "+000000003"},  // binary 2.5: printf would round to even, 2
      {0.2345, "+000000235"},  // binary 234.5: printf gives 234
      {0.0015, "+000000002"},
      {0.0005, "+000000001"},
      {-0.0005, "-000000001"},
      {4.0005, "+000004001"},  // binary product 4000.4999999999995
      {0.5005, "+000000501"},  // binary product 500.49999999999994
      {0.00049, "+000000000"},
      {0.00051, "+000000001"},
      {1034.2506, "+001034251"},
      {0.9995, "+000001000"},  // the carry runs through every digit
      {0.0095, "+000000010"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatCoordinate(c.metres), c.token) << c.metres;
}

TEST(FormatCoordinate, LargeValuesGrowAndAreNeverCut) {
  EXPECT_EQ(FormatCoordinate(1234567.891), "+1234567891");
  EXPECT_EQ(FormatCoordinate(999999.9995), "+1000000000");  // carry into a tenth digit
  EXPECT_EQ(FormatCoordinate(-1e20), "-" + std::string("1") + std::string(23, '0'));
  EXPECT_EQ(FormatCoordinate(1.5e300).size(), 1u + 304u);
  EXPECT_EQ(FormatCoordinate(1.5e300).substr(0, 4), "+150");
}

TEST(FormatCoordinate, NonFiniteValuesAsPrintfWritesThem) {
  EXPECT_EQ(FormatCoordinate(std::numeric_limits<double>::infinity()), "+000000inf");
  EXPECT_EQ(FormatCoordinate(-std::numeric_limits<double>::infinity()), "-000000inf");
  EXPECT_EQ(FormatCoordinate(std::numeric_limits<double>::quiet_NaN()), "+000000nan");
}

}  // namespace
}  // namespace pqv
