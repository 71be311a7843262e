/*
 * Pins how a coordinate line is split: the comma count decides whether anything is read at all,
 * then words and numbers follow different rules for where they end.
 */
#include "upload/coordinate_line.h"

#include <gtest/gtest.h>

namespace pqv {
namespace {

// P8 stands in two of these lines and yet the name stays empty, because the parser returns right
// after counting unless it found four commas.
TEST(ParseCoordinateLine, CountsCommasAndFillsFieldsOnlyForFour) {
  struct Case { const char* line; std::size_t commas; } cases[] = {
      {"", 0}, {"\r", 0}, {"P8,,-3,4\r", 3}, {"P8,KZ,1,2,3,4\r", 5}, {",,,,,,,,", 8},
  };
  for (const auto& c : cases) {
    CoordinateLine parsed = ParseCoordinateLine(c.line);
    EXPECT_EQ(parsed.comma_count, c.commas) << c.line;
    EXPECT_EQ(parsed.name, "") << c.line;
    EXPECT_EQ(parsed.first, 0.0) << c.line;
  }
}

// Each number is parsed from behind its comma to wherever it stops being a number. In the line
// with x1 the second number starts at the fourth comma and so gives 0 instead of borrowing the
// -7.5 behind it, while the third stops at the m.
TEST(ParseCoordinateLine, ReadsWordsAndNumbers) {
  struct Case {
    const char* line;
    const char* name;
    const char* code;
    double first, second, third;
  } cases[] = {
      {"P7,KZ,512.3,1034.25,12\r", "P7", "KZ", 512.3, 1034.25, 12},
      {"P7,KZ,512.3,1034.25,12", "P7", "KZ", 512.3, 1034.25, 12},  // no line end
      {"  P 7,  K Z,1,2,3\r", "P", "K", 1, 2, 3},        // leading spaces go, a space ends
      {"\tP7,\tKZ,1,2,3", "\tP7", "\tKZ", 1, 2, 3},     // tabs are not skipped
      {",,,,\r", "", "", 0, 0, 0},
      {"A,,x1,,  -7.5m\r", "A", "", 0, 0, -7.5},        // not a number reads as 0
      {"\xd6\xd0\xce\xc4,\xb7\xbf,1,2,3\r", "\xd6\xd0\xce\xc4", "\xb7\xbf", 1, 2, 3},
      {"P1,,1e3, 0x10,-0\r", "P1", "", 1000, 16, 0},
  };
  for (const auto& c : cases) {
    CoordinateLine parsed = ParseCoordinateLine(c.line);
    EXPECT_EQ(parsed.comma_count, 4u) << c.line;
    EXPECT_EQ(parsed.name, c.name) << c.line;
    EXPECT_EQ(parsed.code, c.code) << c.line;
    EXPECT_EQ(parsed.first, c.first) << c.line;
    EXPECT_EQ(parsed.second, c.second) << c.line;
    // The comparison is by value, so the case ending in -0 passes with a zero of either sign.
    EXPECT_EQ(parsed.third, c.third) << c.line;
  }
}

// The third number is checked too, since it is found only if the long fields before it leave the
// comma positions right.
TEST(ParseCoordinateLine, KeepsNamesAndCodesOfAnyLength) {
  std::string name(300, 'N');
  std::string code(400, 'C');
  CoordinateLine parsed = ParseCoordinateLine(name + "," + code + ",1,2,3\r");
  EXPECT_EQ(parsed.name, name);
  EXPECT_EQ(parsed.code, code);
  EXPECT_EQ(parsed.third, 3.0);
}

}  // namespace
}  // namespace pqv
