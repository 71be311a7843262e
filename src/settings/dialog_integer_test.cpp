/*
 * Checks the reader with a table of accepted and refused texts, then at the 31-character cut and
 * with numbers too large for 32 bits.
 */
#include "settings/dialog_integer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pqv {
namespace {

constexpr auto kSigned = DialogIntegerKind::kSigned;
constexpr auto kUnsigned = DialogIntegerKind::kUnsigned;

TEST(DialogInteger, ReadsWhatTheEditBoxesAccept) {
  struct Case {
    std::string text;
    DialogIntegerKind kind;
    std::optional<std::int64_t> value;
  };
  const Case cases[] = {
      {" 15 ", kSigned, 15},
      {"\t15\t", kSigned, 15},
      {"1000", kSigned, 1000},
      {"+7", kSigned, 7},
      {"-5", kSigned, -5},
      {"0", kSigned, 0},
      {"  000", kSigned, 0},
      {"007", kUnsigned, 7},
      {"+7", kUnsigned, 7},
      {"", kSigned, std::nullopt},
      {"   ", kSigned, std::nullopt},
      {"abc", kSigned, std::nullopt},
      {"12abc", kSigned, std::nullopt},
      {"1 5", kSigned, std::nullopt},
      {"- 5", kSigned, std::nullopt},
      {"1.5", kSigned, std::nullopt},
      {"0x10", kSigned, std::nullopt},
      {"+", kSigned, std::nullopt},
      {"+0", kSigned, std::nullopt},  // zero only when it is written with a '0' first
      {"-0", kSigned, std::nullopt},
      {"-5", kUnsigned, std::nullopt},
      {"-0", kUnsigned, std::nullopt},
      {"\xE5\x8D\x81", kSigned, std::nullopt},  // a Chinese numeral is no number
      {"15\n", kSigned, std::nullopt},
  };
  for (const Case& c : cases) {
    // The quotes make leading and trailing blanks visible in a failure message.
    SCOPED_TRACE("\"" + c.text + "\"");
    EXPECT_EQ(ReadDialogInteger(c.text, c.kind), c.value);
  }
}

TEST(DialogInteger, ReadsOnlyTheFirst31Characters) {
  const std::string padded = "15" + std::string(29, ' ');  // 31 characters
  // The x is the 32nd character and is never looked at.
  EXPECT_EQ(ReadDialogInteger(padded + "x", kSigned), 15);
  // Without the '1' there are 30 characters left, so the x is the 31st, is read and spoils the
  // number.
  EXPECT_EQ(ReadDialogInteger(padded.substr(1) + "x", kSigned), std::nullopt);
  // 32 digits: the 31 read are still far beyond 32 bits, never wrapped around.
  EXPECT_GT(*ReadDialogInteger(std::string(32, '9'), kSigned), std::int64_t{1} << 32);
  // This is -(2^32 + 1), which would turn into a harmless-looking -1 if it were cut to 32 bits.
  EXPECT_LT(*ReadDialogInteger("-4294967297", kSigned), -(std::int64_t{1} << 32));
}

}  // namespace
}  // namespace pqv
