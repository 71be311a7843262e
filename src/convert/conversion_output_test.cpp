#include "convert/conversion_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "convert/angle_distance.h"
#include "convert/pcode_encoding.h"
#include "convert/pqv900_coordinates.h"
#include "convert/tqx100_coordinates.h"
#include "convert/tqx250_coordinates.h"
#include "convert/tqx250_test_records.h"
#include "core/numbers.h"
#include "upload/coordinate_line.h"

namespace pqv {
namespace {

using Notes = std::vector<LineNote>;
using testing_records::Record;
using std::string_literals::operator""s;

std::string Tqx100Line(std::string record) {
  record.resize(128, ' ');
  return "\x02" + record + "\r\n";
}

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

std::string Trimmed(std::string_view field) {
  std::size_t first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(field.substr(first, field.find_last_not_of(' ') - first + 1));
}

// Random data of the bytes that matter: every line of a result without
// warnings the coordinate uploads read as the point the conversion wrote.
TEST(ConversionWarnings, WithoutWarningsTheUploadsReadTheSamePoints) {
  const std::string pieces[] = {",", " ", "  ", "\r\n", "\n", "\r", std::string(1, '\0'),
                                "\x02", "\x03", "\x04", "P1", "12.5", "-3", "1e999", "inf",
                                "_", "_+", "+", "x", "y", "z", "08TP", "\xb5\xc6", "0000000"};
  ConversionResult (*const conversions[])(std::string_view) = {
      ConvertPqv900Coordinates, ConvertTqx250Coordinates, ConvertTqx100Coordinates,
      ConvertAngleDistance};
  std::mt19937 random(15);
  int clean = 0;
  for (int round = 0; round < 20000; ++round) {
    auto some = [&](unsigned most) {
      std::string bytes;
      for (auto i = random() % most; i > 0; --i) bytes += pieces[random() % std::size(pieces)];
      return bytes;
    };
    std::string text = (round % 2 ? "08TP  " : "") + some(40);
    if (round % 3 == 0) {  // a TQX100 point, its fields random
      text = Tqx100Line(("_+" + some(6) + "_ x" + some(3) + "_ y" + some(3) + "_ z" + some(3) +
                         "_").substr(0, 128));
    }
    for (auto convert : conversions) {
      ConversionResult result = convert(text);
      if (!result.ok || !result.warnings.Empty()) continue;
      ++clean;
      std::string_view rest = result.text;
      for (std::size_t end = rest.find("\r\n"); end != std::string_view::npos;
           end = rest.find("\r\n")) {
        // The line with its CR, as the uploads read it.
        const std::string_view whole = rest.substr(0, end + 1);
        rest.remove_prefix(end + 2);
        std::string_view line = whole;
        std::vector<std::string_view> fields;
        for (std::size_t comma; (comma = line.find(',')) != std::string_view::npos;) {
          fields.push_back(line.substr(0, comma));
          line.remove_prefix(comma + 1);
        }
        fields.push_back(line.substr(0, line.size() - 1));
        ASSERT_EQ(fields.size(), 5u) << testing::PrintToString(text);
        CoordinateLine read = ParseCoordinateLine(whole);
        ASSERT_EQ(read.comma_count, 4u) << testing::PrintToString(text);
        EXPECT_EQ(read.name, Trimmed(fields[0])) << testing::PrintToString(text);
        EXPECT_EQ(read.code, Trimmed(fields[1])) << testing::PrintToString(text);
        EXPECT_EQ(read.first, ParseDouble(fields[2])) << testing::PrintToString(text);
        EXPECT_TRUE(std::isfinite(read.first) && std::isfinite(read.second) &&
                    std::isfinite(read.third))
            << testing::PrintToString(text);
      }
    }
  }
  EXPECT_GT(clean, 1000);
}

}  // namespace
}  // namespace pqv
