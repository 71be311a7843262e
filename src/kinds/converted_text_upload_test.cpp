// What the conversions write, the coordinate uploads read back: the one place
// where both sides of a transfer meet over the same text.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "convert/angle_distance.h"
#include "convert/pqv900_coordinates.h"
#include "convert/testing/tqx100_test_records.h"
#include "convert/tqx100_coordinates.h"
#include "convert/tqx250_coordinates.h"
#include "core/numbers.h"
#include "upload/coordinate_line.h"

namespace pqv {
namespace {

using testing_records::Tqx100Line;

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
