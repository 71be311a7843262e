// Number reading against the C library of this platform (glibc), whose strtod
// in the "C" locale the reading follows; elsewhere the pinned answers of
// numbers_test.cpp hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "core/numbers.h"

namespace pqv {
namespace {

// Same double, bit for bit (any NaN matching any NaN).
::testing::AssertionResult SameAsStrtod(const std::string& text) {
  double ours = ParseDouble(text);
  double theirs = std::strtod(text.c_str(), nullptr);
  if (std::isnan(ours) && std::isnan(theirs)) return ::testing::AssertionSuccess();
  if (std::memcmp(&ours, &theirs, sizeof ours) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << '"' << text << "\": ours " << std::hexfloat << ours << ", strtod " << theirs;
}

TEST(ParseDoubleAgainstStrtod, EdgeCases) {
  const char* cases[] = {
      // Overflow to HUGE_VAL, decimal and hexadecimal, with and without exponent.
      "1e309", "-1e309", "1.8e308", "1.7976931348623158e308", "1.7976931348623157e308",
      "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017"
      "977587207096330286416692887910946555547851940402630657488671505820681908902000708383676273"
      "854845817711531764475730270069855571366959622842914819860834936475292719074168444365510704"
      "3423932000", "1e99999999999999999999", "0x1p1024", "0x1.fffffffffffff8p1023",
      "0x1.fffffffffffff7ffp1023", "0xffffffffffffffffffffp1000", "-0x1p1100",
      "0x1p99999999999999999999", "100000000000000000000e-5",
      // Underflow to zero, or to the denormal strtod gives.
      "1e-400", "-1e-400", "2e-324", "2.5e-324", "3e-324", "4.9e-324", "1e-310",
      "2.2250738585072011e-308",
      "0.000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
      "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
      "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
      "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
      "00000000000000001", "1e-99999999999999999999", "0.0001e-320", "0x1p-1074", "0x1p-1075",
      "0x1.0000000000001p-1075", "0x1.8p-1075", "0x1p-1080", "-0x1p-1080", "0x.8p-1073",
      "0x0.0000000000001p-1022", "0x1p-99999999999999999999", "0x0.00000001p-1050",
      // Zeros and their signs.
      "0", "-0", "+0", "-0.0e99999", "-0x0p0", "-0x", "-0x.", "-0xg", "0e", "-.e1", "-.", "-", "+",
      "-e5", " - 1", "--0", "-+0",
      // Ends of a number.
      "1e", "1e+", "1e-", "1.e5", ".5e-1", "5.", "1x", "0x1p", "0x1p+", "0x1.8", "0x.1", "0X1P-2",
      "0x1e3", "1,5", "12.5\r\n", "\t\v\f 7",
      // Words.
      "inf", "-INF", "Infinity", "infinit", "nan", "-nan", "NaN(123)", "nanx", "in", "na",
  };
  for (const char* text : cases) EXPECT_TRUE(SameAsStrtod(text));
}

// Random strings of the bytes numbers are made of, and random numbers near the
// ends of the range.
TEST(ParseDoubleAgainstStrtod, RandomText) {
  std::mt19937_64 random(20261223);
  const std::string alphabet = "0123456789012345678900000.eE+-xXpPaAfF inNy\r\t";
  for (int round = 0; round < 200000; ++round) {
    std::string text;
    const size_t length = random() % 24;
    for (size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    ASSERT_TRUE(SameAsStrtod(text));
  }
  for (int round = 0; round < 100000; ++round) {
    std::string text = (random() % 2 ? "-" : "") + std::to_string(random() % 100000) + "." +
                       std::to_string(random()) + "e" + std::to_string(int(random() % 700) - 350);
    ASSERT_TRUE(SameAsStrtod(text));
    char hex[64];
    std::snprintf(hex, sizeof hex, "0x%llx.%llxp%d",
                  static_cast<unsigned long long>(random() % 4096),
                  static_cast<unsigned long long>(random()), int(random() % 2300) - 1150);
    ASSERT_TRUE(SameAsStrtod(hex));
  }
}

}  // namespace
}  // namespace pqv
