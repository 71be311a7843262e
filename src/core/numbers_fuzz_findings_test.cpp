// Inputs that the fuzz target fuzz/numbers_fuzz.cpp found reading otherwise
// than strtod reads them.
#include <gtest/gtest.h>

#include <string>

#include "core/numbers.h"

namespace pqv {
namespace {

// A hexadecimal number's "p" needs digits after its sign to start a power of
// two; without them strtod stops before the "p". The C++ library's from_chars
// takes "p+-3" for the power -3, so 0x1p+-3 read 0.125 and 0x1p+-1080 zero;
// the number is now cut where strtod stops before it is converted.
TEST(NumbersFuzzFindings, AHexadecimalPowerWithTwoSignsIsNoPower) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"0x1p+-3", 1.0}, {"0x1p+-1080", 1.0}, {"0x1.8p+-1", 1.5}, {"0x1p-+3", 1.0}, {"-0X2P--2", -2.0},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDouble(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace pqv
