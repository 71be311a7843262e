/*
 * Checks the carry of rounded seconds, the sign near zero, and that numbers survive the way
 * through text.
 */
#include "transform/parameter_text.h"

#include <gtest/gtest.h>

namespace pqv {
namespace {

TEST(DegreesMinutesSeconds, CarriesRoundedSeconds) {
  // 59.9999999 minutes is 3599999.994 thousandths of a second, which rounds to a full degree. The
  // -1e-9 rounds to nothing and must lose its sign.
  const std::pair<double, const char*> cases[] = {
      {1.25, "1°15'00.000\""},
      {-0.5 / 3600, "-0°00'00.500\""},
      {12 + 34.0 / 60 + 56.789 / 3600, "12°34'56.789\""},
      {59.9999999 / 60, "1°00'00.000\""},
      {-1e-9, "0°00'00.000\""},
  };
  for (const auto& [degrees, text] : cases) EXPECT_EQ(DegreesMinutesSeconds(degrees), text) << degrees;
}

TEST(ExactText, ReadsBackTheSameDouble) {
  for (double value : {0.1, -4123.456000000001, 1.0000185, 3.3e-7, 6378137.0}) {
    double back = 0;
    ASSERT_TRUE(ReadExact(ExactText(value), &back)) << ExactText(value);
    EXPECT_EQ(back, value);
  }
  double ignored;
  // A decimal comma must fail rather than read as 1.
  for (const char* text : {"", "1x", "nan", "inf", "1,5"}) EXPECT_FALSE(ReadExact(text, &ignored)) << text;
}

}  // namespace
}  // namespace pqv
