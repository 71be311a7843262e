#include "export/found_points.h"

#include <gtest/gtest.h>

#include <string>

#include "linework/testing/gbk_text.h"

namespace pqv {
namespace {

using test::Gbk;

// A code with control words after it comes in as a code and its words; any
// other space in a code is refused, as it always was.
TEST(FoundPoints, ControlWordsAfterACodeAreKeptOtherSpacesRefused) {
  struct Case {
    const char* code;  // UTF-8, as a GIS or CSV file holds it
    const char* line;  // the coordinate line written, or empty when refused
  };
  const Case cases[] = {
      {"围墙 B", "P,围墙 B,1.000,2.000,3.000\r\n"},
      {"围墙   e  C  ", "P,围墙 e  C,1.000,2.000,3.000\r\n"},
      {"围墙", "P,围墙,1.000,2.000,3.000\r\n"},
      {"围墙 左", ""},
      {"围墙 B 左", ""},
      {"围墙 B1", ""},
      {" B", ""},
      {"围,墙 B", ""},
  };
  for (const Case& c : cases) {
    ImportResult result;
    LineWriter writer(&result);
    FoundPoint point;
    point.where = "line 1";
    point.name = "P";
    point.code = c.code;
    point.east = 1;
    point.north = 2;
    point.height = 3.0;
    writer.Write(point);
    EXPECT_EQ(result.text, Gbk(c.line)) << c.code;
    EXPECT_EQ(result.problems.size(), *c.line ? 0u : 1u) << c.code;
  }
}

}  // namespace
}  // namespace pqv
