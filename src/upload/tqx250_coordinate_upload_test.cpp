/*
 * Pins the exact records built from sample lines: the order and rounding of the numbers, what
 * becomes of malformed fields, which lines are skipped and where reading stops.
 */
#include "upload/tqx250_coordinate_upload.h"

#include <gtest/gtest.h>

#include "upload/upload_records.h"

namespace pqv {
namespace {

TEST(Tqx250CoordinateUpload, OneDgRecordPerCoordinateLine) {
  // The name "P 7" is cut at its inner space, text that is no number gives zero, and 1034.2506
  // rounds up to 1034.251.
  struct Case { const char* line; const char* record; } cases[] = {
      {"P7,KZ,512.3,1034.25,12", "/Dg 1034.250,512.300,12.000,P7"},
      {"  P 7,  KZ,-1,-2,-3\r", "/Dg -2.000,-1.000,-3.000,P"},
      {"Q,,abc,,x", "/Dg 0.000,0.000,0.000,Q"},
      {",,,,", "/Dg 0.000,0.000,0.000,"},
      {"S,,-,-x, +-1", "/Dg 0.000,0.000,0.000,S"},
      {"R,,1,1034.2506,0", "/Dg 1034.251,1.000,0.000,R"},
      {"\xd6\xd0,\xb7\xbf\xce\xdd,1,2,3", "/Dg 2.000,1.000,3.000,\xd6\xd0"},
  };
  for (const auto& c : cases) {
    UploadJob job = BuildTqx250CoordinateUpload(c.line);
    EXPECT_EQ(job.buffer, JoinRecords({c.record})) << c.line;
    EXPECT_EQ(job.mode, 2);
    EXPECT_EQ(job.header_flag, 1);
  }
}

TEST(Tqx250CoordinateUpload, SkipsBadLinesAndStopsAtTwoBareLineFeeds) {
  EXPECT_EQ(BuildTqx250CoordinateUpload("").buffer, "");
  // P8 has three commas and P9 five, so neither gives a record. The blank line ended by CR LF is
  // passed over, but the two adjacent line feeds after B end the reading before C.
  const std::string text =
      "A,,1,2,3\r\n"
      "P8,,-3,4\r\n"
      "\r\n"
      "P9,,1,2,3,4\r\n"
      "B,,4,5,6\n"
      "\n"
      "C,,7,8,9\n";
  EXPECT_EQ(BuildTqx250CoordinateUpload(text).buffer,
            JoinRecords({"/Dg 2.000,1.000,3.000,A", "/Dg 5.000,4.000,6.000,B"}));
}

TEST(Tqx250CoordinateUpload, LongRecordsAreBuiltWhole) {
  // The 300-byte name and the 25 characters of 1e20 must come through uncut.
  std::string name(300, 'N');
  EXPECT_EQ(BuildTqx250CoordinateUpload(name + ",,1e20,2,3").buffer,
            JoinRecords({"/Dg 2.000,100000000000000000000.000,3.000," + name}));
}

}  // namespace
}  // namespace pqv
