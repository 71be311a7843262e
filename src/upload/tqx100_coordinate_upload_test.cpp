/*
 * Compares whole upload buffers, padding included, with strings worked out by hand. The cases
 * cover which lines give a point, how its fields are written, and how the stream of groups falls
 * into 128-byte records when it is empty, splits a group or ends exactly on a boundary.
 */
#include "upload/tqx100_coordinate_upload.h"

#include <gtest/gtest.h>

#include "upload/upload_records.h"

namespace pqv {
namespace {

std::string Spaces(std::size_t count) { return std::string(count, ' '); }

// 12 bytes for the name and three times 13 for the coordinates make 51. Coordinates are in
// thousandths with a sign and at least nine digits, so 1034.25 becomes +001034250.
const std::string kP7 = "_+P7        _ x+001034250_ y+000512300_ z+000012000";

TEST(Tqx100CoordinateUpload, EmptyWindowStillGivesTheEndRecord) {
  for (const char* text : {"", "\r\n", "no point here\r\n", "P8,,-3,4\r\n"}) {
    UploadJob job = BuildTqx100CoordinateUpload(text);
    EXPECT_EQ(job.buffer, JoinRecords({"_" + Spaces(127)})) << text;
    EXPECT_EQ(job.mode, 1);
    EXPECT_EQ(job.header_flag, 1);
  }
}

TEST(Tqx100CoordinateUpload, OnePointGivesOneRecord) {
  ASSERT_EQ(kP7.size(), 51u);
  for (const char* text : {"P7,KZ,512.3,1034.25,12", "P7,KZ,512.3,1034.25,12\r\n"}) {
    EXPECT_EQ(BuildTqx100CoordinateUpload(text).buffer, JoinRecords({kP7 + "_" + Spaces(76)}))
        << text;
  }
}

// Two groups take 102 bytes and leave 26 for the third. Its other 25 bytes, the "_" and 102 spaces
// make up the second record.
TEST(Tqx100CoordinateUpload, StreamIsCutInto128ByteRecords) {
  const std::string g1 = "_+P1        _ x+000000002_ y+000000001_ z+000000003";
  const std::string g2 = "_+P2        _ x+000000005_ y+000000004_ z+000000006";
  const std::string g3 = "_+P3        _ x+000000008_ y+000000007_ z+000000009";
  UploadJob job = BuildTqx100CoordinateUpload(
      "P1,,0.001,0.002,0.003\r\nP2,,0.004,0.005,0.006\r\nP3,,0.007,0.008,0.009\r\n");
  // 154 bytes: the third group is split after its 26th byte.
  EXPECT_EQ(SplitRecords(job.buffer),
            (std::vector<std::string>{g1 + g2 + g3.substr(0, 26),
                                      g3.substr(26) + "_" + Spaces(102)}));
}

// The closing "_" finds no room in the full record and so gets one of its own.
TEST(Tqx100CoordinateUpload, GroupsFillingARecordExactly) {
  // Names of 23 bytes make groups of 64 bytes: two fill the first record.
  std::string name_a(23, 'A');
  std::string name_b = "\xd6\xd0" + std::string(21, 'B');  // a Chinese character counts two
  UploadJob job = BuildTqx100CoordinateUpload(name_a + ",,1,2,3\r\n" + name_b + ",,4,5,6\r\n");
  EXPECT_EQ(SplitRecords(job.buffer),
            (std::vector<std::string>{
                "_+" + name_a + "_ x+000002000_ y+000001000_ z+000003000" + "_+" + name_b +
                    "_ x+000005000_ y+000004000_ z+000006000",
                "_" + Spaces(127)}));
}

TEST(Tqx100CoordinateUpload, PointGroupFields) {
  // A name ends at its first space, and a field that is empty or not a number counts as 0. -0.0025
  // is rounded away from zero to -3 thousandths, and 1234567.891 widens its field to ten digits
  // instead of losing one.
  struct Case { const char* line; std::string group; } cases[] = {
      // x from the fourth field, y from the third, in the order x, y, z.
      {"A,,1,2,3", "_+A         _ x+000002000_ y+000001000_ z+000003000"},
      {"P1234567890,,1,2,3", "_+P1234567890_ x+000002000_ y+000001000_ z+000003000"},
      {"P 7,KZ,1,2,3", "_+P         _ x+000002000_ y+000001000_ z+000003000"},
      {"\xd6\xd0\xce\xc4,,1,2,3", "_+\xd6\xd0\xce\xc4      _ x+000002000_ y+000001000_ z+000003000"},
      {"B,,abc,,-0.0025", "_+B         _ x+000000000_ y+000000000_ z-000000003"},
      {"C,any code at all,1234567.891,-1,0", "_+C         _ x-000001000_ y+1234567891_ z+000000000"},
  };
  for (const auto& c : cases) {
    std::string group = c.group;
    EXPECT_EQ(BuildTqx100CoordinateUpload(c.line).buffer,
              JoinRecords({group + "_" + Spaces(127 - group.size())}))
        << c.line;
  }
}

// P8 has three commas and P9 five, so both are skipped, as is the empty CR LF line. The empty line
// made by two bare line feeds ends the walk, which leaves the last P7 out.
TEST(Tqx100CoordinateUpload, SkipsBadLinesAndStopsAtTwoBareLineFeeds) {
  const std::string text =
      "P7,KZ,512.3,1034.25,12\r\n"
      "\r\n"
      "P8,,-3,4\r\n"
      "P9,,1,2,3,4\r\n"
      "P7,KZ,512.3,1034.25,12\n"
      "\n"
      "P7,KZ,512.3,1034.25,12\n";
  EXPECT_EQ(BuildTqx100CoordinateUpload(text).buffer,
            JoinRecords({kP7 + kP7 + "_" + Spaces(25)}));
}

// The first group has 2 + 300 + 39 = 341 bytes; with P7 and the "_" the stream is 393 long, so 119
// spaces fill it up to four records.
TEST(Tqx100CoordinateUpload, NameLongerThanARecordStillGivesFullRecords) {
  std::string name(300, 'N');
  UploadJob job = BuildTqx100CoordinateUpload(name + ",,1,2,3\r\nP7,KZ,512.3,1034.25,12\r\n");
  std::string stream = "_+" + name + "_ x+000002000_ y+000001000_ z+000003000" + kP7 + "_";
  stream += Spaces(512 - stream.size());
  EXPECT_EQ(job.buffer, JoinRecords({stream.substr(0, 128), stream.substr(128, 128),
                                     stream.substr(256, 128), stream.substr(384)}));
}

}  // namespace
}  // namespace pqv
