#include "core/cp936_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace pqv {
namespace {

std::size_t WidthOf(const std::u16string& text) {
  std::size_t bytes = 0;
  for (char16_t c : text) bytes += Cp936Width(c);
  return bytes;
}

TEST(Cp936Text, EverySingleByteKeepsItsOwnCharacter) {
  std::u16string seen;
  for (int b = 0; b < 256; ++b) {
    std::string bytes(1, static_cast<char>(b));
    std::u16string shown = Cp936ToDisplay(bytes);
    ASSERT_EQ(shown.size(), 1u) << "byte " << b;
    EXPECT_EQ(Cp936Width(shown[0]), 1u) << "byte " << b;
    EXPECT_EQ(seen.find(shown[0]), std::u16string::npos) << "byte " << b << " shares a character";
    seen += shown;
    EXPECT_EQ(DisplayToCp936(shown), bytes) << "byte " << b;
  }
}

TEST(Cp936Text, EveryTwoByteSequenceComesBackUnchanged) {
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      std::string bytes{static_cast<char>(first), static_cast<char>(second)};
      std::u16string shown = Cp936ToDisplay(bytes);
      ASSERT_EQ(DisplayToCp936(shown), bytes) << first << " " << second;
      ASSERT_EQ(WidthOf(shown), 2u) << first << " " << second;
    }
  }
}

TEST(Cp936Text, RandomByteStringsComeBackUnchanged) {
  std::mt19937 rng(936);
  // Mostly the bytes that interact: CR, LF, lead and trail bytes, controls.
  const std::string interesting = "\r\n\x81\xfe\x40\x7f\x80\xff\xb0\xa1\x00\x02\x03\x04 A"
                                  "\xd6\xd0\xce\xc4";
  for (int round = 0; round < 3000; ++round) {
    std::string bytes(rng() % 40, '\0');
    for (char& b : bytes) {
      b = rng() % 2 ? interesting[rng() % interesting.size()] : static_cast<char>(rng());
    }
    std::u16string shown = Cp936ToDisplay(bytes);
    ASSERT_EQ(DisplayToCp936(shown), bytes) << "round " << round;
    ASSERT_EQ(WidthOf(shown), bytes.size()) << "round " << round;
  }
  std::string large(1 << 20, '\0');
  for (char& b : large) b = static_cast<char>(rng());
  EXPECT_EQ(DisplayToCp936(Cp936ToDisplay(large)), large);
}

TEST(Cp936Text, ShowsEveryByteVisiblyAndCrLfAsLineBreak) {
  struct Case {
    std::string bytes;
    std::u16string shown;
  };
  const Case cases[] = {
      {"A\r\nB", u"A\nB"},
      {"\r\n\n", u"\n\u240A"},         // CR LF LF, as a TQX100 download holds it
      {"\r\r\n", u"\u240D\n"},         // a lone CR before a line break
      {std::string("\0\x02\x03\x04", 4), u"\u2400\u2402\u2403\u2404"},
      {"\t\x7f", u"\t\u2421"},
      {"\xb0\xa1\xd6\xd0", u"\u554A\u4E2D"},  // 啊中
      {"\x81\x40", u"\u4E02"},       // the GBK extension
      // The user-defined areas, as Windows shows them: private-use characters.
      {"\xaa\xa1\xfe\xfe\xa1\x40\xa7\xa0", u"\uE000\uE4C5\uE4C6\uE765"},
      {"\x80", u"\u20AC"},
      {"\x81", u"\uEF81"},             // a lead byte at the end
      {"\x81\r\n", u"\uEF81\n"},       // a lead byte before a line break
      {"\xff\xa1", u"\uEFFF\uEFA1"},   // no lead byte: two marks
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp936ToDisplay(c.bytes), c.shown) << c.bytes;
    EXPECT_EQ(DisplayToCp936(c.shown), c.bytes) << c.bytes;
  }
}

TEST(Cp936Text, TypedTextIsMadeStorableVisibly) {
  struct Case {
    std::u16string typed;
    std::u16string stored;
  };
  const Case cases[] = {
      {u"a\r\nb\rc\nd\u2028e\u2029f", u"a\nb\nc\nd\ne\nf"},
      {u"\u4E2D\u00E9\u20AC\t", u"\u4E2D\u00E9\u20AC\t"},  // 中é€ and a tab are held as they are
      {u"\u0001\u007F", u"\u2401\u2421"},                  // raw controls become their bytes' marks
      {u"\u240A\uEF81", u"\u240A\uEF81"},                  // marks copied from the window stay marks
      {u"x\U0001F600y\u00A0\u0100", u"x?y??"},             // what code page 936 cannot hold
      {u"\xD800z", u"?z"},                                 // a surrogate without its partner
  };
  for (const Case& c : cases) {
    std::u16string stored = MakeStorable(c.typed);
    EXPECT_EQ(stored, c.stored);
    for (char16_t ch : stored) EXPECT_NE(Cp936Width(ch), 0u);
  }
  EXPECT_EQ(DisplayToCp936(MakeStorable(u"\u4E2D\u2402\n")), "\xd6\xd0\x02\r\n");
}

}  // namespace
}  // namespace pqv
