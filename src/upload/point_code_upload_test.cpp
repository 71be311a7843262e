/*
 * Compares whole buffers byte for byte, so a wrong width, order or fill anywhere in a record fails
 * a case. An expected record is built from the items, the closing "_" and spaces up to 128 bytes.
 * The builder is called without a check, so only the bytes are tested here, not what a check would
 * note.
 */
#include "upload/point_code_upload.h"

#include <gtest/gtest.h>

#include "upload/upload_records.h"

namespace pqv {
namespace {

std::string Spaces(std::size_t count) { return std::string(count, ' '); }

TEST(PointCodeUpload, ThreeCodesInOneRecord) {
  // 房屋 is four bytes in code page 936.
  UploadJob job = BuildPointCodeUpload("3,KZ\r\n12,\xb7\xbf\xce\xdd\r\n77,DIANXIANGAN01\r\n");
  // Three items of 15 bytes and the "_" make 46, hence 82 spaces. The 13 bytes of DIANXIANGAN01
  // lose their last three, and 77 goes out as 50.
  EXPECT_EQ(job.buffer, JoinRecords({"_:003KZ        _:012\xb7\xbf\xce\xdd      _:050DIANXIANGA_" +
                                     Spaces(82)}));
  EXPECT_EQ(job.mode, 1);
  EXPECT_EQ(job.header_flag, 0);
}

TEST(PointCodeUpload, EmptyListStillGivesTheEndRecord) {
  for (const char* text : {"", "\r\n", "no comma\r\n\r\n"}) {
    // The buffer is not empty even for an empty list, which is why PrepareUpload has to ask the
    // check whether anything was taken.
    EXPECT_EQ(BuildPointCodeUpload(text).buffer, JoinRecords({"_" + Spaces(127)})) << text;
  }
}

TEST(PointCodeUpload, Items) {
  struct Case { const char* line; const char* item; } cases[] = {
      {"0,A", "_:000A         "},
      {"50,A", "_:050A         "},
      {"51,A", "_:050A         "},
      {"99,A", "_:050A         "},
      {"1000,A", "_:050A         "},
      {"A7,XX", "_:000XX        "},
      {" 7x,XX", "_:007XX        "},
      {"1, AB", "_:001 AB       "},          // the space after the comma is code text
      {"5,A,B", "_:005A,B       "},          // later commas too
      {"5,0123456789", "_:0050123456789"},  // exactly ten bytes
      {"5,", "_:005          "},
      {"-5,A", "_:0-5A         "},
      {"-10,A", "_:-10A         "},
      {"-100,A", "_:-100A         "},        // a longer number widens a short item...
      {"-100,ABCDEFGHIJK", "_:-100ABCDEFGHI"},  // ...and a long code text is cut at 15
      {"6,ABCDEFGHI\xd6\xd0", "_:006ABCDEFGHI\xd6"},  // cut inside a Chinese character
      {"6,A\rB\r", "_:006AB        "},
  };
  for (const auto& c : cases) {
    std::string item = c.item;
    // The fill follows the item's real size: 112 spaces after a 15-byte item, but 111 after that
    // of "-100,A", which has 16.
    EXPECT_EQ(BuildPointCodeUpload(c.line).buffer,
              JoinRecords({item + "_" + Spaces(127 - item.size())}))
        << c.line;
  }
}

TEST(PointCodeUpload, RecordBoundaries) {
  std::string eight;
  std::string eight_items;
  for (int i = 1; i <= 8; ++i) {
    eight += std::to_string(i) + ",C" + std::to_string(i) + "\r\n";
    eight_items += "_:00" + std::to_string(i) + "C" + std::to_string(i) + Spaces(8);
  }
  ASSERT_EQ(eight_items.size(), 120u);
  EXPECT_EQ(BuildPointCodeUpload(eight).buffer, JoinRecords({eight_items + "_" + Spaces(7)}));

  const std::string ninth = "_:009C9" + Spaces(8);
  // Items may straddle records: after 120 bytes only 8 of the ninth item's 15 fit, and the other 7
  // open the second record.
  EXPECT_EQ(BuildPointCodeUpload(eight + "9,C9\r\n").buffer,
            JoinRecords({eight_items + ninth.substr(0, 8), ninth.substr(8) + "_" + Spaces(120)}));
}

TEST(PointCodeUpload, KeepsOrderAndDuplicatesAndStopsAtTwoBareLineFeeds) {
  // The "\n\n" ends the walk, so "3,C" is not sent.
  EXPECT_EQ(BuildPointCodeUpload("2,B\n1,A\r\n2,B\n\n3,C\n").buffer,
            JoinRecords({"_:002B         _:001A         _:002B         _" + Spaces(82)}));
}

TEST(PointCodeUpload, VeryLongCodeTextIsCutToItsItem) {
  EXPECT_EQ(BuildPointCodeUpload("4," + std::string(5000, 'X')).buffer,
            JoinRecords({"_:004XXXXXXXXXX_" + Spaces(112)}));
}

}  // namespace
}  // namespace pqv
