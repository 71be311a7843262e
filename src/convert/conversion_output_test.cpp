#include "convert/conversion_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/angle_distance.h"
#include "convert/pcode_encoding.h"
#include "convert/pqv900_coordinates.h"
#include "convert/testing/tqx100_test_records.h"
#include "convert/testing/tqx250_test_records.h"
#include "convert/tqx100_coordinates.h"
#include "convert/tqx250_coordinates.h"

namespace pqv {
namespace {

using Notes = std::vector<LineNote>;
using testing_records::Record;
using testing_records::Tqx100Line;
using std::string_literals::operator""s;

std::string Tqx250Line(std::initializer_list<std::pair<size_t, std::string>> fields) {
  return Record("08TP", fields) + "\r\n";
}

// Each conversion notes, by line of its result, what it copied that the
// uploads would read otherwise: the bytes themselves stay as they were.
TEST(ConversionWarnings, NoteWhatTheUploadsWouldReadOtherwise) {
  struct Case {
    ConversionResult (*convert)(std::string_view);
    std::string text;
    Notes warnings;
  } cases[] = {
      {ConvertPqv900Coordinates, "P1,1,2,3,T\r\nP\x02" "2,1,2,3,T\x04\r\n",
       {{2, "点名含有控制字节 STX (0x02)"}, {2, "编码含有控制字节 EOT (0x04)"}}},
      {ConvertPqv900Coordinates, "P1,1\0" "5,2,3,T\r\n"s, {{1, "东坐标含有控制字节 NUL (0x00)"}}},
      {ConvertPqv900Coordinates, "P1,1,-inf,3,T\r\n", {{1, "北坐标不是有限的数 (-inf)"}}},
      {ConvertTqx250Coordinates, Tqx250Line({{6, "P,1"}, {68, "K"}}) + Tqx250Line({{6, "P2"}}) +
                                     Tqx250Line({{6, "P3"}, {20, "1e999"}}),
       {{1, "点名含有逗号"}, {3, "北坐标不是有限的数 (inf)"}}},
      {ConvertTqx250Coordinates, Tqx250Line({{6, "P\n1"}}), {{1, "点名含有控制字节 LF (0x0A)"}}},
      {ConvertAngleDistance, Record("09F1", {{6, "P1"}, {36, "10"}, {52, "90"}, {68, "0"},
                                            {84, "A,B"}}) + "\r\n",
       {{1, "编码含有逗号"}}},
      // A TQX100 name keeps its trailing spaces, which the uploads pass over;
      // a space inside it they would not.
      {ConvertTqx100Coordinates,
       Tqx100Line("_+P7        _ x+1_ y+2_ z+3_+P 8       _ x+1_ y+2_ z+3_"),
       {{2, "点名中间有空格"}, {2, "编码中间有空格"}}},
      {ConvertTqx100Coordinates, Tqx100Line("_+P7\x03_ x+1e999_ y+2_ z+3_"),
       {{1, "点名含有控制字节 ETX (0x03)"}, {1, "编码含有控制字节 ETX (0x03)"},
        {1, "北坐标不是有限的数 (inf)"}}},
      // The point-code upload reads the whole rest of the line: commas and
      // spaces are its own, a CR it would take out.
      {EncodePointCodes, Tqx100Line("_:001A, B_:002C\rD_"), {{2, "代码含有控制字节 CR (0x0D)"}}},
  };
  for (const Case& c : cases) {
    ConversionResult result = c.convert(c.text);
    ASSERT_TRUE(result.ok) << testing::PrintToString(c.text);
    EXPECT_EQ(result.warnings.First(), c.warnings) << testing::PrintToString(c.text);
  }
  // The bytes are kept as they were.
  EXPECT_EQ(ConvertPqv900Coordinates("P\x02,1,2,3,T\r\n").text, "P\x02,T,1,2,3\r\n");
}

TEST(ConversionWarnings, TheNoticeListsTheFirstLinesAndCountsTheRest) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "P1,1,2,3,T\x03\r\n";
  ConversionResult result = ConvertPqv900Coordinates(text);
  std::string expected = Speak(kConversionWarning);
  for (int line = 1; line <= 10; ++line) {
    expected += "\n第" + std::to_string(line) + "行: 编码含有控制字节 ETX (0x03)";
  }
  expected += "\n另有 20 处";
  EXPECT_EQ(result.Warning(), expected);
  EXPECT_EQ(ConvertPqv900Coordinates("P1,1,2,3,T\r\n").Warning(), "");
}

// What a conversion writes without a warning, the uploads read back as the
// same points.
TEST(ConversionWarnings, ResultsWithoutWarningReadBackAsTheSamePoints) {
  ConversionResult result = ConvertTqx250Coordinates(
      Tqx250Line({{6, "P1"}, {20, "1.5"}, {36, "2.25"}, {52, "-3"}, {68, "K1"}}));
  ASSERT_TRUE(result.ok);
  EXPECT_TRUE(result.warnings.Empty());
  EXPECT_EQ(result.text, "P1,K1,2.250,1.500,-3.000\r\n");
}

}  // namespace
}  // namespace pqv
