/*
 * Runs the five readers on example downloads and on short texts made here. The examples are
 * matched by name with the points of the ORTIQ file, and each point must also report its source
 * line. The tests of broken lines check which points remain, which line numbers are listed as
 * unread, and a piece of the Chinese reason. Names() and UnreadLines() turn a set into one string,
 * so a single comparison covers count and order.
 */
#include "points/read_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "convert/testing/tqx250_test_records.h"
#include "core/testing/example_text.h"

namespace pqv {
namespace {

using testing_records::Record;

// Keeps the set's order: "P1 P3 P6" also says that no other point came between or after.
std::string Names(const PointSet& set) {
  std::string names;
  for (const Point& p : set.points) names += (names.empty() ? "" : " ") + p.name;
  return names;
}

// In the order of the entries, not sorted by line: the TQX100 case below expects "2 1".
std::string UnreadLines(const PointSet& set) {
  std::string lines;
  for (const UnreadLine& u : set.unread) lines += (lines.empty() ? "" : " ") + std::to_string(u.line);
  return lines;
}

// Every download of the example site holds the 14 points of the ORTIQ file.
TEST(ReadPoints, EveryExampleGivesTheSitesPointsWithTheirLines) {
  // The other formats are measured against this set, so its size and first point are pinned down
  // before it is used.
  const PointSet reference = ReadOrtiqPointSet(test::ExampleText("ortiq-coordinates.txt"));
  ASSERT_EQ(reference.points.size(), 14u);
  EXPECT_EQ(reference.points[0].name, "K1");
  // The code stays in the bytes of the text, CP936 here; the readers do not turn it into UTF-8.
  EXPECT_EQ(reference.points[0].code, "\xb5\xbc\xcf\xdf\xb5\xe3");  // 导线点
  EXPECT_DOUBLE_EQ(reference.points[0].east, 4862.118);
  EXPECT_DOUBLE_EQ(reference.points[0].north, 3521.406);
  EXPECT_DOUBLE_EQ(*reference.points[0].height, 48.275);

  struct Case {
    const char* file;
    PointSet (*read)(std::string_view text);
    const char* lines;  // of the 14 points, in the order of the reference
    bool codes;         // the data holds the codes
  } cases[] = {
      {"tqx250-coordinates.download.txt", ReadTqx250PointSet,
       "1 2 3 4 5 6 7 8 9 10 11 12 13 14", true},
      {"pqv900-coordinates.download.txt", ReadPqv900PointSet,
       "1 2 3 4 5 6 7 8 9 10 11 12 13 14", true},
      {"tqx100-coordinates.download.txt", ReadTqx100PointSet, "1 1 1 2 2 2 3 3 4 4 4 5 5 6",
       false},
      {"tqx250-angles.download.txt", ReadAnglePointSet, "3 1 11 13 4 5 6 7 8 10 14 17 18 15",
       true},
  };
  for (const Case& c : cases) {
    PointSet set = c.read(test::ExampleText(c.file));
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(set.unread.empty()) << c.file << ": " << set.unread.front().why;
    ASSERT_EQ(set.points.size(), 14u) << c.file;
    std::string lines;
    for (const Point& expected : reference.points) {
      // Looked up by name, as the angle data gives its points in an order of its own.
      auto found = std::find_if(set.points.begin(), set.points.end(),
                                [&](const Point& p) { return p.name == expected.name; });
      ASSERT_NE(found, set.points.end()) << c.file << " " << expected.name;
      // Half a millimetre of room, since a position worked out from angles and a distance need not
      // give back the same digits.
      EXPECT_NEAR(found->east, expected.east, 0.0005) << c.file << " " << expected.name;
      EXPECT_NEAR(found->north, expected.north, 0.0005) << c.file << " " << expected.name;
      EXPECT_NEAR(*found->height, *expected.height, 0.0005) << c.file << " " << expected.name;
      // Where the data holds no codes, the code must be empty, not just different.
      EXPECT_EQ(found->code, c.codes ? expected.code : "") << c.file << " " << expected.name;
      lines += (lines.empty() ? "" : " ") + std::to_string(found->line);
    }
    EXPECT_EQ(lines, c.lines) << c.file;
  }
}

TEST(ReadPoints, TqxRecordsSayTheRoleAndObservationsTheirStation) {
  PointSet coordinates =
      ReadTqx250PointSet(test::ExampleText("tqx250-coordinates.download.txt"));
  EXPECT_EQ(coordinates.points[0].role, PointRole::kControl);   // 08KI K1
  EXPECT_EQ(coordinates.points[1].role, PointRole::kStation);   // 02TP K2
  EXPECT_EQ(coordinates.points[4].role, PointRole::kMeasured);  // 08TP P1

  PointSet angles = ReadAnglePointSet(test::ExampleText("tqx250-angles.download.txt"));
  ASSERT_EQ(angles.points[0].name, "K2");
  EXPECT_FALSE(angles.points[0].observed);
  EXPECT_EQ(angles.points[1].name, "K1");
  EXPECT_TRUE(angles.points[1].observed);
  // A station is an index into points, not a line number: 0 is K2, the station set up first.
  EXPECT_EQ(angles.points[1].station, 0u);
  // A later station takes over: K3 is at index 8, so the point after it refers to 8 and no longer
  // to 0.
  ASSERT_EQ(angles.points[8].name, "K3");
  EXPECT_EQ(angles.points[9].station, 8u);  // K4, observed from K3
}

TEST(ReadPoints, OrtiqLinesThatGiveNoPointAreListedWithTheirReason) {
  const std::string text =
      "TITLE\r\n"               // 1: no commas
      "P1,C,1.5,2.5,3.5\r\n"    // 2
      "P2,C,abc,2,3\r\n"        // 3: east no number
      "P3,C,1,2,\r\n"           // 4: no height
      "\r\n"                    // 5: blank, passed over
      "P4,C,1,2,3,4\r\n"        // 6: five commas
      "P5,C,1,2,3 m\r\n"        // 7: height with a word
      "P6,C,1,2,3\n"            // 8..: the lone LF after this line ends the list
      "\n"
      "P7,C,1,2,3\r\n";
  PointSet set = ReadOrtiqPointSet(text);
  EXPECT_EQ(Names(set), "P1 P3 P6");
  EXPECT_FALSE(set.points[1].height.has_value());
  EXPECT_EQ(UnreadLines(set), "1 3 6 7 8");
  ASSERT_EQ(set.unread.size(), 5u);
  EXPECT_NE(set.unread[0].why.find("有 0 个逗号"), std::string::npos);
  EXPECT_NE(set.unread[1].why.find("东坐标字段 \"abc\" 不是数"), std::string::npos);
  EXPECT_NE(set.unread[3].why.find("高程字段 \"3 m\""), std::string::npos);
  EXPECT_NE(set.unread[4].why.find("空行"), std::string::npos);
}

TEST(ReadPoints, RecordDataListsWhatTheWalkLeavesAndWhatIsNoRecord) {
  // Each pair is a column and the text put there: x at 20, y at 36 and the height at 52 in a
  // coordinate record, but the slope distance at 36 in a 09F1.
  const std::string p1 = Record("08TP", {{6, "P1"}, {20, "100.0"}, {36, "200.0"}, {52, "10"}});
  const std::string no_height = Record("08TP", {{6, "P2"}, {20, "1"}, {36, "2"}, {68, "C"}});
  const std::string no_east = Record("08TP", {{6, "P3"}, {20, "1"}});
  const std::string observation =
      Record("09F1", {{6, "Q"}, {36, "10.0"}, {52, "90"}, {68, "0"}});
  const std::string short_shot = Record("09F1", {{6, "S"}, {36, "0.04"}, {52, "90"}, {68, "0"}});

  PointSet coordinates = ReadTqx250PointSet("HEADER\r\n" + p1 + "\r\n" + no_height + "\r\n" + no_east +
                                        "\r\n" + observation + "\r\n\r\n" + p1 + "\r\n");
  EXPECT_EQ(Names(coordinates), "P1 P2");
  EXPECT_FALSE(coordinates.points[1].height.has_value());
  EXPECT_EQ(coordinates.points[1].code, "C");
  EXPECT_EQ(UnreadLines(coordinates), "1 4 5 6");
  EXPECT_NE(coordinates.unread[1].why.find("东坐标 (y)"), std::string::npos);
  EXPECT_NE(coordinates.unread[2].why.find("按 angles 读取"), std::string::npos);
  EXPECT_NE(coordinates.unread[3].why.find("空行"), std::string::npos);

  // The observation comes before any station, and the P1 record at the end has no line end, so it
  // is listed instead of read.
  PointSet angles = ReadAnglePointSet(observation + "\r\n" + short_shot + "\r\n" + p1);
  EXPECT_EQ(Names(angles), "Q");
  EXPECT_FALSE(angles.points[0].station.has_value());
  // With no station the shot starts from 0, 0: 10.0 m with the angles 90 and 0 ends at north 10.
  EXPECT_NEAR(angles.points[0].north, 10.0, 1e-9);
  EXPECT_EQ(UnreadLines(angles), "2 3");
  // 0.04 m is under the limit of 0.05 m, and the reason writes it with three decimals.
  EXPECT_NE(angles.unread[0].why.find("斜距 0.040 米"), std::string::npos);
  EXPECT_NE(angles.unread[1].why.find("没有行尾"), std::string::npos);
}

// Where a code's field holds more than its first word, the words after it
// come with the point beside the code, which stays as the uploads and the
// conversions read it.
TEST(ReadPoints, TheWordsAfterACodeComeBesideIt) {
  struct Case {
    const char* what;
    PointSet (*read)(std::string_view text);
    std::string text;
    const char* code;
    const char* words;
  };
  // Put before the observation to give it a station; back() below then picks the observation and
  // not this point.
  const std::string station = Record("02TP", {{6, "S"}, {20, "0"}, {36, "0"}, {52, "0"}}) + "\r\n";
  const Case cases[] = {
      {"ORTIQ line", ReadOrtiqPointSet, "P1, W  B ,1,2,3\r\n", "W", "B"},
      {"ORTIQ line, one word", ReadOrtiqPointSet, "P1,W,1,2,3\r\n", "W", ""},
      {"ORTIQ line, spaces only after it", ReadOrtiqPointSet, "P1,W   ,1,2,3\r\n", "W", ""},
      {"PQV900 line", ReadPqv900PointSet, "P1,1,2,3,W E C\r\n", "W", "E C"},
      {"PQV900 line, a fifth comma ends the field", ReadPqv900PointSet, "P1,1,2,3,W B,x y\r\n", "W", "B"},
      {"TQX200/250 08TP record", ReadTqx250PointSet,
       Record("08TP", {{6, "P1"}, {20, "1"}, {36, "2"}, {52, "3"}, {68, "W B"}}) + "\r\n", "W", "B"},
      {"TQX200/250 08TP record filled to its length", ReadTqx250PointSet,
       Record("08TP", {{6, "P1"}, {20, "1"}, {36, "2"}, {52, "3"}, {68, "W C"}, {83, " "}}) + "\r\n", "W",
       "C"},
      {"TQX200/250 09F1 observation", ReadAnglePointSet,
       station + Record("09F1", {{6, "Q"}, {36, "10.0"}, {52, "90"}, {68, "0"}, {84, "W  E"}}) + "\r\n", "W",
       "E"},
  };
  for (const Case& c : cases) {
    const PointSet set = c.read(c.text);
    // Stops the test on an empty set, as back() needs a point, and shows the set's own reason.
    ASSERT_FALSE(set.points.empty()) << c.what << ": " << set.no_points;
    EXPECT_EQ(set.points.back().code, c.code) << c.what;
    EXPECT_EQ(set.points.back().code_words, c.words) << c.what;
  }
}

TEST(ReadPoints, Pqv900AndTqx100ListTheirBrokenLines) {
  // P2 has a north that is no number and P4 has only two commas, while P3 lacks just its height
  // and is kept.
  PointSet pqv900 = ReadPqv900PointSet("P1,1,2,3,C\r\nP2,1,x,3,C\r\nP3,1,2,,C\r\nP4,1,2\r\n");
  EXPECT_EQ(Names(pqv900), "P1 P3");
  EXPECT_FALSE(pqv900.points[1].height.has_value());
  EXPECT_EQ(UnreadLines(pqv900), "2 4");

  // Two points; the third is cut off after its x field; a short line between.
  std::string stream = "_+A1 _ x+1000_ y+2000_ z+3000_+B2 _ x+4000_ y+5000_ z_+C3 _ x+7000_";
  // Fills two blocks of 128 bytes. The fields all end within the first, so the second holds only
  // spaces and cannot complete C3.
  stream.resize(256, ' ');
  const std::string text =
      "\x02" + stream.substr(0, 128) + "\r\n\nshort\r\n\n\x02" + stream.substr(128) + "\r\n";
  PointSet tqx100 = ReadTqx100PointSet(text);
  EXPECT_EQ(Names(tqx100), "A1 B2");
  // x is north and the numbers are thousandths: x+1000 gives north 1.0 and y+2000 gives east 2.0.
  EXPECT_DOUBLE_EQ(tqx100.points[0].east, 2.0);
  EXPECT_DOUBLE_EQ(tqx100.points[0].north, 1.0);
  EXPECT_FALSE(tqx100.points[1].height.has_value());  // the z field holds its tag only
  EXPECT_EQ(UnreadLines(tqx100), "2 1");
  EXPECT_NE(tqx100.unread[1].why.find("只有 2 个字段"), std::string::npos);
}

}  // namespace
}  // namespace pqv
