#include "export/found_points.h"

#include <gtest/gtest.h>

#include <string>

#include "linework/testing/gbk_text.h"

namespace pqv {
namespace {

using test::Gbk;

// Control words after a code stay beside it; any other space or comma in a
// code is renamed by the imports' rule (to "-") and listed.
TEST(FoundPoints, ControlWordsAfterACodeAreKeptOtherSpacesRenamed) {
  struct Case {
    const char* code;     // UTF-8, as a GIS or CSV file holds it
    const char* line;     // the coordinate line written
    size_t listed;        // renamings listed
  };
  const Case cases[] = {
      {"围墙 B", "P,围墙 B,1.000,2.000,3.000\r\n", 0},
      {"围墙   e  C  ", "P,围墙 e  C,1.000,2.000,3.000\r\n", 0},
      {"围墙", "P,围墙,1.000,2.000,3.000\r\n", 0},
      {"围墙 左", "P,围墙-左,1.000,2.000,3.000\r\n", 1},
      {"围墙 B 左", "P,围墙-B-左,1.000,2.000,3.000\r\n", 1},
      {"围墙 B1", "P,围墙-B1,1.000,2.000,3.000\r\n", 1},
      {" B", "P,-B,1.000,2.000,3.000\r\n", 1},
      {"围,墙 B", "P,围-墙 B,1.000,2.000,3.000\r\n", 1},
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
    EXPECT_EQ(result.problems.size(), c.listed) << c.code;
  }
}

}  // namespace
}  // namespace pqv
