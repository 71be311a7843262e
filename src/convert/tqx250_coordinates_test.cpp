/*
 * Checks the conversion on whole texts: records are laid out at the byte offsets that
 * ReadCoordinateRecord uses, converted, and compared with the exact output. The first test holds
 * texts that yield a line, the second texts that yield none. Together they pin down that a record
 * needs its CR and that an empty line ends the walk even with good records behind it.
 */
#include "convert/tqx250_coordinates.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/testing/tqx250_test_records.h"

namespace pqv {
namespace {

using testing_records::Record;

// TREE stands at 68, the code offset of an 08 record; in a 02TP record that offset holds the
// instrument height and the code stands at 84.
const std::string kPoint = Record("08TP", {{6, "P1"}, {20, "100.000"}, {36, "200.500"},
                                           {52, "10.250"}, {68, "TREE"}});
const std::string kPointLine = "P1,TREE,200.500,100.000,10.250\r\n";

TEST(ConvertTqx250Coordinates, WritesNameCodeEastNorthHeight) {
  // In the run-on case 10.25 fills bytes 63 to 67 and the 5 stands at 68, so the height reads
  // 10.255 while the code, read from 68 on its own, is 5. In the cut-name case the name ends with
  // byte 19 and x starts at the left-over OP, which is no number, hence 0.000.
  struct Case {
    const char* what;
    std::string text;
    std::string output;
  } cases[] = {
      {"a point record, y before x", kPoint + "\r\n", kPointLine},
      {"kind in lower case, CR alone as line end",
       Record("08tp", {{6, "Q"}, {20, "1"}, {36, "2"}, {52, "3"}}) + "\r",
       "Q,,2.000,1.000,3.000\r\n"},
      {"a kind alone", "08KI\r\n", ",,0.000,0.000,0.000\r\n"},
      {"the name is cut at 14 bytes and runs into x",
       Record("08TP", {{6, "ABCDEFGHIJKLMNOP"}, {23, "5"}, {36, "6"}}) + "\r\n",
       "ABCDEFGHIJKLMN,,6.000,0.000,0.000\r\n"},
      {"name and code keep their first word; the code is not cut at 16 bytes",
       Record("08TP", {{6, "P 1"}, {68, "CODEWORDLONGERTHAN16 B"}}) + "\r\n",
       "P,CODEWORDLONGERTHAN16,0.000,0.000,0.000\r\n"},
      {"a station: instrument height not written, code at offset 84",
       Record("02TP", {{6, "ST1"}, {20, "100"}, {36, "200"}, {52, "10"}, {68, "1.500"},
                       {84, "STN"}}) + "\r\n",
       "ST1,STN,200.000,100.000,10.000\r\n"},
      {"height digits running on into the code column belong to the height",
       Record("08TP", {{6, "P"}, {20, "1"}, {36, "2"}, {63, "10.25"}, {68, "5 TREE"}}) + "\r\n",
       "P,5,2.000,1.000,10.255\r\n"},
      {"x column empty: the number is read on from there, into y",
       Record("08TP", {{6, "P"}, {36, "7"}}) + "\r\n", "P,,7.000,7.000,0.000\r\n"},
      {"other kinds and titles are passed over",
       "TITLE\r\n09F1  P2\r\n03NM 1.5\r\n" + kPoint + "\r\n", kPointLine},
      {"an empty line ends the walk", kPoint + "\r\n\r\n" + kPoint + "\r\n", kPointLine},
      {"the last record without CR is not read", kPoint + "\r\n" + kPoint, kPointLine},
      {"Chinese names count two bytes a character",
       Record("08TP", {{6, "\xb7\xbf\xce\xdd"}, {20, "1"}}) + "\r\n",
       "\xb7\xbf\xce\xdd,,0.000,1.000,0.000\r\n"},
  };
  for (const auto& c : cases) {
    ConversionResult result = ConvertTqx250Coordinates(c.text);
    EXPECT_TRUE(result.ok) << c.what;
    EXPECT_EQ(result.text, c.output) << c.what;
  }
}

TEST(ConvertTqx250Coordinates, FailsWithoutACoordinateRecord) {
  // Each text fails for its own reason: no bytes, a record without CR, an empty line at the start,
  // and an empty line between passed-over lines and the record.
  for (std::string text : {std::string(""), kPoint, "\r" + kPoint + "\r\n",
                           "TITLE\r\n09F1\r\n\r\n" + kPoint + "\r\n"}) {
    ConversionResult result = ConvertTqx250Coordinates(text);
    EXPECT_FALSE(result.ok) << text;
    EXPECT_EQ(result.message, "转换失败") << text;
  }
}

}  // namespace
}  // namespace pqv
