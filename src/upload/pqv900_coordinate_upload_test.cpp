/*
 * Pins the field order, the four decimals and which lines give a record.
 */
#include "upload/pqv900_coordinate_upload.h"

#include <gtest/gtest.h>

#include "upload/upload_records.h"

namespace pqv {
namespace {

TEST(Pqv900CoordinateUpload, OneCommaRecordPerCoordinateLine) {
  // Names and codes lose leading spaces and end at the next one, so " P 7" gives "P"; text that is
  // no number gives 0.0000.
  struct Case { const char* line; const char* record; } cases[] = {
      {"P7,KZ,512.3,1034.25,12", "P7,512.3000,1034.2500,12.0000,KZ"},
      {" P 7, K Z,-1,-2,-3\r", "P,-1.0000,-2.0000,-3.0000,K"},
      {"Q,,abc,,x", "Q,0.0000,0.0000,0.0000,"},
      {"R,C,1034.2506,0,0", "R,1034.2506,0.0000,0.0000,C"},
      {"\xd6\xd0,\xb7\xbf\xce\xdd,1,2,3", "\xd6\xd0,1.0000,2.0000,3.0000,\xb7\xbf\xce\xdd"},
  };
  for (const auto& c : cases) {
    UploadJob job = BuildPqv900CoordinateUpload(c.line);
    EXPECT_EQ(job.buffer, JoinRecords({c.record})) << c.line;
    EXPECT_EQ(job.mode, 3);
    EXPECT_EQ(job.header_flag, 1);
  }
}

TEST(Pqv900CoordinateUpload, SkipsBadLinesAndStopsAtTwoBareLineFeeds) {
  EXPECT_EQ(BuildPqv900CoordinateUpload("").buffer, "");
  // P8 has only three commas and is skipped. The blank line made of "\r\n" does not end the walk,
  // but "\n\n" does, so C is left out.
  const std::string text = "A,a,1,2,3\r\nP8,,-3,4\r\n\r\nB,b,4,5,6\n\nC,c,7,8,9\n";
  EXPECT_EQ(BuildPqv900CoordinateUpload(text).buffer,
            JoinRecords({"A,1.0000,2.0000,3.0000,a", "B,4.0000,5.0000,6.0000,b"}));
}

}  // namespace
}  // namespace pqv
