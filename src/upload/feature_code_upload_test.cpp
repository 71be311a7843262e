/*
 * Compares whole upload buffers with records joined by hand, covering single lines, the walk over
 * several lines, and the limits on code count and length.
 */
#include "upload/feature_code_upload.h"

#include <gtest/gtest.h>

#include "upload/upload_records.h"

namespace pqv {
namespace {

// The cut counts bytes after the spaces are gone: GAOYADIANXIANTA01 has 17 and loses its last
// three, while "QIAO LIANG" fits whole.
TEST(FeatureCodeUpload, OneRecordPerLine) {
  struct Case { const char* line; const char* record; } cases[] = {
      {"FANGWU, DAOLU ,QIAO LIANG", "/Dh FANGWU,DAOLU,QIAOLIANG"},
      {"A,,B, ,C,", "/Dh A,B,C"},
      {"GAOYADIANXIANTA01,X", "/Dh GAOYADIANXIANT,X"},
      {"   ", "/Dh "},
      {" , ,,", "/Dh "},
      {"ONE", "/Dh ONE"},
      {",A", "/Dh A"},
      {"T\tAB,C\r", "/Dh T\tAB,C"},              // tabs stay, CRs go
      {"\xd6\xd0\xce\xc4\xb7\xbf\xce\xdd\xd6\xd0\xce\xc4\xb7\xbf", "/Dh \xd6\xd0\xce\xc4\xb7\xbf\xce\xdd\xd6\xd0\xce\xc4\xb7\xbf"},
      {"\xd6\xd0\xce\xc4\xb7\xbf\xce\xdd\xd6\xd0\xce\xc4\xb7\xbf\xce\xdd", "/Dh \xd6\xd0\xce\xc4\xb7\xbf\xce\xdd\xd6\xd0\xce\xc4\xb7\xbf"},
      {"ABCDEFGHIJKLM\xd6\xd0", "/Dh ABCDEFGHIJKLM\xd6"},  // cut inside a character
  };
  for (const auto& c : cases) {
    UploadJob job = BuildFeatureCodeUpload(c.line);
    EXPECT_EQ(job.buffer, JoinRecords({c.record})) << c.line;
    EXPECT_EQ(job.mode, 2);
    EXPECT_EQ(job.header_flag, 0);
  }
}

// The second line holds only its CR and gives nothing, the CR before C is dropped, and E lies
// behind the two bare line feeds, so it is not reached.
TEST(FeatureCodeUpload, BlankLinesGiveNoRecordAndTwoBareLineFeedsEndTheWalk) {
  EXPECT_EQ(BuildFeatureCodeUpload("").buffer, "");
  EXPECT_EQ(BuildFeatureCodeUpload("A,B\r\n\r\n\rC\r\nD\n\nE\n").buffer,
            JoinRecords({"/Dh A,B", "/Dh C", "/Dh D"}));
}

// Twelve letters and two digits make 14 bytes, so XYZ must be cut off each code. The blank field
// between codes must not count towards the 40. The record is then 4 + 40 * 14 + 39 commas = 603
// bytes.
TEST(FeatureCodeUpload, AtMostFortyCodesOfFourteenBytes) {
  std::string line;
  std::string record = "/Dh ";
  for (int i = 1; i <= 45; ++i) {
    std::string code = std::string(12, static_cast<char>('A' + i % 26)) + (i < 10 ? "0" : "") + std::to_string(i);
    line += (i > 1 ? ", ," : "") + code + "XYZ";
    if (i <= 40) record += (i > 1 ? "," : "") + code;
  }
  ASSERT_EQ(record.size(), 603u);
  EXPECT_EQ(BuildFeatureCodeUpload(line).buffer, JoinRecords({record}));
}

}  // namespace
}  // namespace pqv
