/*
 * Pins what the number functions return, from tables of texts and values, and compares with the C
 * library at run time where both must agree. One ParseDouble table is checked against strtod as
 * well, the other holds fixed answers only. strtod and snprintf follow the process locale, so the
 * test that changes it has to restore it.
 */
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace pqv {
namespace {

TEST(ParseDouble, FollowsStrtod) {
  struct Case { const char* text; double value; } cases[] = {
      {"", 0.0},           {"abc", 0.0},         {"  \t12.5xyz", 12.5}, {"+3", 3.0},
      {"-0.25", -0.25},    {"1e3", 1000.0},      {"1e", 1.0},           {".5", 0.5},
      {"5.", 5.0},         {"-", 0.0},           {"+.", 0.0},           {"0x1A", 26.0},
      {"0x", 0.0},         {"1,5", 1.0},         {"\r\n7", 7.0},        {"1034.25\r", 1034.25},
      {"1e400", HUGE_VAL}, {"1e-400", 0.0},      {"00012", 12.0},       {"-abc", 0.0},
      {"+-3", 0.0},        {"--3", 0.0},         {"-+3", 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseDouble(c.text), c.value) << '"' << c.text << '"';
    // strtod takes its decimal mark from the locale: "1,5" gives 1 here, but would give 1.5 under
    // a locale with a decimal comma.
    EXPECT_EQ(ParseDouble(c.text), std::strtod(c.text, nullptr)) << '"' << c.text << '"';
    // Nothing readable is plus zero, whatever sign stood in front: "%.3f" shows the
    // difference. (glibc's strtod agrees; the Windows C library keeps the sign.)
    EXPECT_EQ(std::signbit(ParseDouble(c.text)), std::signbit(c.value)) << '"' << c.text << '"';
  }
  EXPECT_TRUE(std::isinf(ParseDouble("-INF")));
  EXPECT_TRUE(std::isnan(ParseDouble("nan")));
  EXPECT_TRUE(std::signbit(ParseDouble("-0")));
}

// The same answers on every platform, whatever its C library does.
TEST(ParseDouble, OutOfRangeAndHexadecimalAsPinned) {
  const double kHuge = HUGE_VAL;
  // The smallest double above zero is 2^-1074, about 4.94e-324: 0x.8p-1073 is half of 2^-1073 and
  // so hits it exactly, while 2e-324 lies below its half and rounds to zero.
  const double kTrueMin = std::numeric_limits<double>::denorm_min();
  // negative_zero carries the sign that value cannot, as -0.0 equals 0.0. In "-0x" the 0 is read
  // and the x ends the number, hence minus zero.
  struct Case { const char* text; double value; bool negative_zero; } cases[] = {
      {"1e309", kHuge, false},          {"-1e309", -kHuge, false},
      {"1e99999999999999999999", kHuge, false},
      {"100000000000000000000e-5", 1e15, false},   // a long mantissa, a small exponent
      {"1e-400", 0.0, false},           {"-1e-400", 0.0, true},
      {"0.00000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000001", 0.0, false},   // underflow without an exponent
      {"4.9e-324", kTrueMin, false},    {"2e-324", 0.0, false},
      {"1e-310", 1e-310, false},        {"0x1A", 26.0, false},
      {"0x1p1024", kHuge, false},       {"-0x1p1100", -kHuge, false},
      {"0xffffffffffffffffffffp1000", kHuge, false},
      {"0x1p-1074", kTrueMin, false},   {"0x1p-1080", 0.0, false},
      {"-0x1p-1080", 0.0, true},        {"0x.8p-1073", kTrueMin, false},
      {"0x1.8p1", 3.0, false},          {"0X1P-2", 0.25, false},
      {"-", 0.0, false},                {"-x", 0.0, false},   // no digits: plus zero
      {"-0x", 0.0, true},               {"-0", 0.0, true},    // a zero was read: its sign stays
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseDouble(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(std::signbit(ParseDouble(c.text)), c.value < 0 || c.negative_zero)
        << '"' << c.text << '"';
  }
  // An overflow whose exponent is negative, and one with hundreds of digits.
  EXPECT_EQ(ParseDouble("1" + std::string(400, '0') + "e-5"), kHuge);
  // Out-of-range numbers are told apart by the power of their first significant digit plus the
  // exponent: 400 nines start at 10^399, so this is an overflow.
  EXPECT_EQ(ParseDouble("-" + std::string(400, '9') + ".5"), -kHuge);
  EXPECT_EQ(ParseDouble("0." + std::string(400, '0') + "1e+50"), 0.0);
}

TEST(ParseInteger, FollowsStrtol) {
  // In "- 1" the space ends the number before a digit is read. Twenty nines pass the limit at the
  // nineteenth, and the result then depends on the sign alone.
  struct Case { const char* text; std::int64_t value; } cases[] = {
      {"", 0},   {"x", 0},   {" 42", 42}, {"-7b", -7}, {"+9", 9},
      {"3.9", 3}, {"- 1", 0}, {"99999999999999999999", INT64_MAX},
      {"-99999999999999999999", INT64_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(FormatFixed, MatchesPrintfInTheCLocale) {
  // 2.5 and 3.5 are exact ties and go to the even digit at no decimals, 2 and 4; 0.0005 is not
  // exact in binary and rounds by its stored value.
  const double values[] = {0.0, -0.0, -0.0004, 0.0005, 0.0015, 2.5, 3.5, 1034.25, -512.3,
                           1e21, 123456.789, 0.1 + 0.2, -1.0005};
  for (double v : values) {
    for (int decimals : {0, 3, 4}) {
      char expected[400];
      std::snprintf(expected, sizeof expected, "%.*f", decimals, v);
      EXPECT_EQ(FormatFixed(v, decimals), expected) << v << " " << decimals;
    }
  }
  EXPECT_EQ(FormatFixed(-0.0, 3), "-0.000");
  EXPECT_EQ(FormatFixed(1.7976931348623157e308, 3).size(), 309u + 4u);
}

TEST(FormatFixed, IgnoresTheProcessLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // Copied, because a later setlocale may overwrite the string it returned.
  std::string saved = previous ? previous : "C";
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
    if (std::setlocale(LC_ALL, name)) break;
  }
  // With a decimal comma printf would write 12,500 and strtod would read 12.
  EXPECT_EQ(FormatFixed(12.5, 3), "12.500");
  EXPECT_EQ(ParseDouble("12.5"), 12.5);
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(FormatInteger, WritesDecimal) {
  EXPECT_EQ(FormatInteger(0), "0");
  EXPECT_EQ(FormatInteger(-128), "-128");
  // Has no positive counterpart in int64, so a writer that negated first would overflow.
  EXPECT_EQ(FormatInteger(INT64_MIN), "-9223372036854775808");
}

}  // namespace
}  // namespace pqv
