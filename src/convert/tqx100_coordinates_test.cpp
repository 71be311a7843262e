/*
 * Checks ConvertTqx100Coordinates from window text to finished ORTIQ lines. Download wraps a raw
 * stream into lines of 128 bytes, and kP7, kA1 and kB22 supply point groups of 51 bytes each. A
 * group opens with '_' but leaves its height field open, so a stream needs the '_' of a following
 * group, or one more at its end, to complete the point. Two tables run the successes and the
 * failures, and a last test covers long fields.
 */
#include "convert/tqx100_coordinates.h"

#include <gtest/gtest.h>

#include <string>

namespace pqv {
namespace {

// The window after a TQX100 download of this stream: the stream filled up with
// spaces to whole blocks, each block on a line of its own behind an STX.
std::string Download(std::string stream) {
  // Rounds the length up to a multiple of 128: the 52 bytes of one closed group become 128, the
  // 154 of three become 256, and a length already on the boundary gains nothing.
  stream.resize((stream.size() + 127) / 128 * 128, ' ');
  std::string text;
  for (size_t i = 0; i < stream.size(); i += 128) text += "\x02" + stream.substr(i, 128) + "\r\n";
  return text;
}

// Point groups as the instrument sends them.
const std::string kP7 = "_+P7        _ x+001034250_ y+000512300_ z+000012000";
// The values are millimetres: x+1 comes out as 0.001, y-2500 as -2.500 and z+123456789 as
// 123456.789.
const std::string kA1 = "_+A1        _ x+000000001_ y-000002500_ z+123456789";
const std::string kB22 = "_+B22       _ x+000100000_ y+000200000_ z+000003000";

// In the straddling case the first two groups take 102 bytes of block one, so the third is cut
// after 26 bytes, right behind the '_' that opens its y field. The expected lines hold y before x.
TEST(ConvertTqx100Coordinates, WritesNameNameEastNorthHeight) {
  struct Case {
    const char* what;
    std::string text;
    std::string output;
  } cases[] = {
      {"one point; the name keeps its trailing spaces", Download(kP7 + "_"),
       "P7        ,P7        ,512.300,1034.250,12.000\r\n"},
      {"the third point straddles two blocks and comes out whole",
       Download(kP7 + kA1 + kB22 + "_"),
       "P7        ,P7        ,512.300,1034.250,12.000\r\n"
       "A1        ,A1        ,-2.500,0.001,123456.789\r\n"
       "B22       ,B22       ,200.000,100.000,3.000\r\n"},
      {"value fields: short numbers, minus zero, a tag alone, no '+' before the name",
       Download("_P1_ x+456_ y-15_ z-0_+Q_ x_ yabc_ z 7_"),
       "P1,P1,-0.015,0.456,-0.000\r\nQ,Q,0.000,0.000,0.007\r\n"},
      {"the tags are not looked at, only the positions of the fields",
       Download("_+N_ax5000_by6000_cz7000_"), "N,N,6.000,5.000,7.000\r\n"},
      {"seven closed fields give one point; the other three are dropped",
       Download(kP7 + "_+P8_ x1_ y2_"), "P7        ,P7        ,512.300,1034.250,12.000\r\n"},
      {"a title line after the first closed field is passed over",
       Download(kP7 + kA1 + "_+P8        _ x+000000001_") + "TITLE\r\n" +
           Download(" y+000000002_ z+000000003_"),
       "P7        ,P7        ,512.300,1034.250,12.000\r\n"
       "A1        ,A1        ,-2.500,0.001,123456.789\r\n"
       "P8        ,P8        ,0.002,0.001,0.003\r\n"},
  };
  for (const auto& c : cases) {
    ConversionResult result = ConvertTqx100Coordinates(c.text);
    EXPECT_TRUE(result.ok) << c.what;
    EXPECT_EQ(result.text, c.output) << c.what;
  }
}

// With three closed fields the name is z, which supplies the letter that the absent height would
// have brought. The line thus passes the letter check, and the failure comes from the missing
// fourth field.
TEST(ConvertTqx100Coordinates, FailsWithTheMessageOfTheFault) {
  const std::string point = Download(kP7 + "_");
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  } cases[] = {
      {"empty text", "", "转换失败"},
      {"no LF at all", point.substr(0, point.size() - 1), "转换失败"},
      {"begins with LF once the STX are out", "\x02\n" + point, "转换失败"},
      {"a title line first", "COORDINATES\r\n" + point, "文件格式不正确"},
      {"an empty first line is the line CR", "\r\n" + point, "文件格式不正确"},
      {"a first line with x and y but no z", "x y\r\n" + point, "文件格式不正确"},
      {"three closed fields only", Download("_+z_ x1_ y2_"), "转换失败"},
      {"the height field is never closed", Download(kP7), "转换失败"},
      {"the last line has no LF, so its whole block is not read",
       "x y z\r\n" + point.substr(0, point.size() - 2), "转换失败"},
  };
  for (const auto& c : cases) {
    ConversionResult result = ConvertTqx100Coordinates(c.text);
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_EQ(result.message, c.message) << c.what;
    EXPECT_EQ(result.text, "") << c.what;
  }
}

// The name starts at offset 53 of the stream and ends at 352, so it runs through three blocks, and
// the line ends and STX bytes must drop out of its middle. The x value does not fit into 32 bits.
TEST(ConvertTqx100Coordinates, KeepsLongNamesAndLargeValuesWhole) {
  const std::string name(300, 'N');
  ConversionResult result =
      ConvertTqx100Coordinates(Download(kP7 + "_+" + name + "_ x+1234567891234_ y_ z_"));
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.text, "P7        ,P7        ,512.300,1034.250,12.000\r\n" + name + "," + name +
                             ",0.000,1234567891.234,0.000\r\n");
}

}  // namespace
}  // namespace pqv
