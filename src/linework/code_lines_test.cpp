/*
 * Writes small surveys as text rows, runs them through BuildCodeLines and compares the lines and
 * findings with readable strings. PointsOf turns the rows into points; Described and Messages turn
 * the result back into UTF-8 text. The code table comes from kTable through ReadCodeTable, so a
 * fault in that reader shows up here too. Findings are compared word for word with the Chinese
 * half of the text pairs given to Speak.
 */
#include "linework/code_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utf8_text.h"
#include "linework/testing/gbk_text.h"
#include "core/numbers.h"

namespace pqv {
namespace {

using test::Gbk;

// Each row serves a case: 围墙 leaves layer and colour empty, 房屋 closes by its kind, 电杆 is a point
// code. J is a line while J1 is a point, so J1 must not be read as string 1 of J, but J2 must be
// read as string 2.
const char kTable[] =
    "编码,类型,图层,颜色\n"
    "路边线,线,交通,30\n"
    "围墙,线,,\n"
    "房屋,闭合线,居民地,6\n"
    "电杆,点,管线,8\n"
    "J,线,,\n"
    "J1,点,,\n";

// A row "name code" a point, on the text's line of its number; each point a
// metre east of the one before, unless it gives its place ("name code @east,north").
// What follows the code's first space is its code words, as the readers give them.
std::vector<Point> PointsOf(const std::vector<std::string>& rows) {
  std::vector<Point> points;
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string& row = rows[i];
    // Each row needs this space. Without one, npos + 1 wraps to 0 and the whole row becomes the
    // code. "Q1 " keeps its space to give a point with an empty code.
    const size_t space = row.find(' ');
    Point point;
    point.name = row.substr(0, space);
    std::string code = Gbk(row.substr(space + 1));
    point.east = static_cast<double>(i);
    // The place is cut off before the words are split, or "围墙 C @10,10" would carry "C @10,10" as
    // its code words instead of "C". Searching the code page 936 bytes works because a space is
    // never the second byte of a character.
    if (const size_t at = code.find(" @"); at != std::string::npos) {
      const std::string place = code.substr(at + 2);
      point.east = ParseDouble(place);
      point.north = ParseDouble(place.substr(place.find(',') + 1));
      code.resize(at);
    }
    if (const size_t words = code.find(' '); words != std::string::npos) {
      point.code_words = code.substr(words + 1);
      code.resize(words);
    }
    point.code = code;
    point.height = 1.0;
    // Counted from 1, so "第 3 行" in an expected message is the third row of the case.
    point.line = static_cast<uint32_t>(i + 1);
    points.push_back(point);
  }
  return points;
}

// "路边线2: P1 P2 P3", closed lines with " closed" after the name.
std::vector<std::string> Described(const LineWork& work, const std::vector<Point>& points) {
  std::vector<std::string> lines;
  for (const CodeLine& line : work.lines) {
    // The line's code is in code page 936 and the expected strings are in UTF-8, so the name is
    // converted before it is compared.
    std::string text = Cp936ToUtf8(line.Name()) + (line.closed ? " closed" : "") + ":";
    for (size_t index : line.points) text += " " + points[index].name;
    lines.push_back(text);
  }
  return lines;
}

std::vector<std::string> Messages(const LineWork& work) {
  std::vector<std::string> messages;
  for (const LineFinding& finding : work.findings) messages.push_back(finding.message);
  return messages;
}

// Each case checks both lines and findings, so one that expects no finding also fails when an
// extra one is reported.
TEST(CodeLines, TextsGiveTheirLines) {
  const CodeTable table = ReadCodeTable(kTable).table;
  struct Case {
    const char* what;
    std::vector<std::string> points;
    std::vector<std::string> lines;
    std::vector<std::string> findings;
  };
  // Some cases need tracing. In "segments that cross", P1-P2 and P3-P4 meet at 5,5. In "control
  // words together", E and C on P3 give a closed line; the B on P5 ends P4's line after one point,
  // and the E ends P5's own, hence two findings. "B 左" on P4 of the case before is a remark as a
  // whole, so its B starts nothing.
  const Case cases[] = {
      {"points of a line code join in order",
       {"P1 路边线", "P2 路边线", "P3 路边线"},
       {"路边线: P1 P2 P3"},
       {}},
      {"a string number walks beside the plain code",
       {"A1 路边线", "B1 路边线2", "A2 路边线", "B2 路边线2", "A3 路边线 @2,5", "B3 路边线2 @3,6"},
       {"路边线: A1 A2 A3", "路边线2: B1 B2 B3"},
       {}},
      {"digits that make another code are that code",
       {"P1 J", "P2 J1", "P3 J", "P4 J2", "P5 J2"},
       {"J: P1 P3", "J2: P4 P5"},
       {}},
      {"B starts a new line",
       {"P1 围墙", "P2 围墙", "P3 围墙 B", "P4 围墙"},
       {"围墙: P1 P2", "围墙: P3 P4"},
       {}},
      {"E ends the line after its point",
       {"P1 围墙", "P2 围墙 E", "P3 围墙", "P4 围墙"},
       {"围墙: P1 P2", "围墙: P3 P4"},
       {}},
      {"C closes the line back to its first point",
       {"P1 围墙 @0,0", "P2 围墙 @10,0", "P3 围墙 C @10,10", "P4 围墙 @20,20", "P5 围墙 @30,20"},
       {"围墙 closed: P1 P2 P3", "围墙: P4 P5"},
       {}},
      {"a closed-line code closes itself, at B and at the end",
       {"H1 房屋 @0,0", "H2 房屋 @5,0", "H3 房屋 @5,5", "H4 房屋 @0,5", "G1 房屋 B @20,0",
        "G2 房屋 @25,0", "G3 房屋 @25,5"},
       {"房屋 closed: H1 H2 H3 H4", "房屋 closed: G1 G2 G3"},
       {}},
      {"points between the points of a line leave it open",
       {"P1 路边线", "T1 电杆", "X1 其他", "P2 路边线", "Q1 ", "P3 路边线"},
       {"路边线: P1 P2 P3"},
       {}},
      {"a line of one point is a finding, not a line",
       {"P1 路边线", "P2 路边线", "Q1 路边线2"},
       {"路边线: P1 P2"},
       {"路边线2 只有 1 个点 (第 3 行)"}},
      {"a closed code of two points stays open",
       {"H1 房屋", "H2 房屋"},
       {"房屋: H1 H2"},
       {"房屋 只有 2 个点，不能闭合 (第 1-2 行)"}},
      {"segments that cross",
       {"P1 围墙 @0,0", "P2 围墙 @10,10", "P3 围墙 @10,0", "P4 围墙 @0,10"},
       {"围墙: P1 P2 P3 P4"},
       {"围墙 自相交 (第 1-4 行)"}},
      {"a closed outline crossing itself",
       {"H1 房屋 @0,0", "H2 房屋 @10,0", "H3 房屋 @0,10", "H4 房屋 @10,10"},
       {"房屋 closed: H1 H2 H3 H4"},
       {"房屋 自相交 (第 1-4 行)"}},
      {"a point measured twice in a row is no crossing",
       {"P1 围墙 @0,0", "P2 围墙 @10,0", "P3 围墙 @10,0", "P4 围墙 @10,10"},
       {"围墙: P1 P2 P3 P4"},
       {}},
      {"codes not in the table and point codes are points only",
       {"P1 水塔", "P2 电杆", "P3 路边线x", "P4 电杆2", "P5 电杆 B"},
       {},
       {}},
      {"other words after the code change nothing, with control words or without",
       {"P1 路边线", "P2 路边线 左", "P3 路边线 B1", "P4 路边线 B 左", "P5 路边线 EC", "P6 路边线"},
       {"路边线: P1 P2 P3 P4 P5 P6"},
       {}},
      {"control words together",
       {"P1 围墙 @0,0", "P2 围墙 @10,0", "P3 围墙 E  C @10,10", "P4 围墙 B @20,20", "P5 围墙 B E @30,20",
        "P6 围墙 @40,20", "P7 围墙 @50,20"},
       {"围墙 closed: P1 P2 P3", "围墙: P6 P7"},
       {"围墙 只有 1 个点 (第 4 行)", "围墙 只有 1 个点 (第 5 行)"}},
      {"lower-case control words count too",
       {"P1 围墙", "P2 围墙 e", "P3 围墙", "P4 围墙 b", "P5 围墙"},
       {"围墙: P1 P2", "围墙: P4 P5"},
       {"围墙 只有 1 个点 (第 3 行)"}},
  };
  for (const Case& c : cases) {
    const std::vector<Point> points = PointsOf(c.points);
    const LineWork work = BuildCodeLines(points, table);
    EXPECT_EQ(Described(work, points), c.lines) << c.what;
    EXPECT_EQ(Messages(work), c.findings) << c.what;
  }
}

// 路边线3 is not in the table, so its line takes layer and colour from the 路边线 row and keeps "3" as
// its string.
TEST(CodeLines, LinesTakeTheLayerAndColourOfTheirCode) {
  const CodeTable table = ReadCodeTable(kTable).table;
  const std::vector<Point> points = PointsOf({"P1 路边线3", "P2 路边线3", "W1 围墙", "W2 围墙"});
  const LineWork work = BuildCodeLines(points, table);
  // An ASSERT, because the checks below index both lines and must not run when there are fewer.
  ASSERT_EQ(work.lines.size(), 2u);
  EXPECT_EQ(work.lines[0].code, Gbk("路边线"));
  EXPECT_EQ(work.lines[0].string, "3");
  EXPECT_EQ(work.lines[0].layer, Gbk("交通"));
  EXPECT_EQ(work.lines[0].colour, 30);
  EXPECT_EQ(work.lines[1].layer, Gbk("围墙"));  // no layer given: the code's own
  EXPECT_EQ(work.lines[1].colour, 0);
}

}  // namespace
}  // namespace pqv
