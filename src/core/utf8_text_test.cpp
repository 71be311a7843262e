#include "core/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace pqv {
namespace {

TEST(Utf8Text, ChineseAndAsciiGoBothWays) {
  const std::string cp936 = "\xb5\xbc\xcf\xdf\xb5\xe3 10kV";  // 导线点 10kV
  const std::string utf8 = "导线点 10kV";
  EXPECT_EQ(Cp936ToUtf8(cp936), utf8);
  std::string back;
  ASSERT_TRUE(Utf8ToCp936(utf8, &back));
  EXPECT_EQ(back, cp936);
}

TEST(Utf8Text, StrayBytesKeepTheirMarksAndComeBack) {
  const std::string stray = "A\x81\x02" "B";  // 0x81 starts no pair before STX
  std::string utf8 = Cp936ToUtf8(stray);
  EXPECT_EQ(utf8, "A\xee\xbe\x81\xe2\x90\x82" "B");  // U+EF81, U+2402
  std::string back;
  ASSERT_TRUE(Utf8ToCp936(utf8, &back));
  EXPECT_EQ(back, stray);
}

TEST(Utf8Text, RefusesWhatCodePage936CannotHoldOrIsNoUtf8) {
  const char* refused[] = {
      "\xf0\x9f\x98\x80",  // an emoji, beyond the basic plane
      "\xd7\x90",          // Hebrew alef: no code page 936 character
      "\xc0\xaf",          // overlong '/'
      "\xed\xa0\x80",      // a surrogate
      "abc\xe5\xaf",       // cut short
      "\x80",              // a continuation byte alone
  };
  for (const char* text : refused) {
    EXPECT_EQ(IsUtf8(text), text == refused[0] || text == refused[1])
        << testing::PrintToString(std::string(text));
    std::string bytes = "unchanged";
    EXPECT_FALSE(Utf8ToCp936(text, &bytes)) << testing::PrintToString(std::string(text));
    EXPECT_EQ(bytes, "unchanged");
  }
}

}  // namespace
}  // namespace pqv
