/*
 * Tests the check functions alone, then through FinishRecord, where order matters: the digit is
 * added before the XOR is taken and the comma before the sum, so each check covers them.
 */
#include "upload/line_checks.h"

#include <gtest/gtest.h>

#include "upload/line_transmitter.h"

namespace pqv {
namespace {

// In the first case a ^ b ^ c is 0x60, and with '0' (0x30) that becomes 0x50, which is 80.
TEST(XorCheckField, ThreeDigitsBelow0x80AndTheSignedFormAbove) {
  struct Case { std::string bytes; const char* field; } cases[] = {
      {"abc0", "080"},     // a ^ b ^ c ^ '0' = 80
      {"", "000"},         {"\x05", "005"},     {"\x2A", "042"},   {"\x7F", "127"},
      {"\xC8", "-56"},     {"\xFB", "0-5"},     {"\xFF", "0-1"},   {"\xF6", "-10"},
      {"\x9C", "-100"},    {"\x80", "-128"},
      {"\xF8" "0", "-56"},  // a Chinese byte in the record, digit 0 included
  };
  for (const auto& c : cases) EXPECT_EQ(XorCheckField(c.bytes), c.field) << c.field;
}

TEST(SumCheckByte, IsTheUnsignedSumModulo256) {
  EXPECT_EQ(SumCheckByte("abc,"), 'R');  // 0x152
  EXPECT_EQ(SumCheckByte(""), '\0');
  EXPECT_EQ(SumCheckByte("jj,"), '\0');  // 0x100
  EXPECT_EQ(SumCheckByte("\xFF\xFF"), '\xFE');
}

TEST(SequenceDigit, CountsModuloTen) {
  EXPECT_EQ(SequenceDigit(0), '0');
  EXPECT_EQ(SequenceDigit(9), '9');
  EXPECT_EQ(SequenceDigit(10), '0');
  EXPECT_EQ(SequenceDigit(123), '3');
}

// Only mode 1 raises the counter, and it adds its check whatever the protocol; mode 2 adds its sum
// only with ACK/NAK, and mode 3 leaves the record alone.
TEST(FinishRecord, AddsWhatModeAndProtocolAsk) {
  struct Case { std::uint16_t mode; bool ack_nak; std::string finished; int counter_after; } cases[] = {
      {1, false, "abc0080", 1},
      {1, true, "abc0080", 1},
      {2, true, "abc,R", 0},
      {2, false, "abc", 0},
      {3, true, "abc", 0},
      {3, false, "abc", 0},
  };
  for (const auto& c : cases) {
    std::int32_t counter = 0;
    EXPECT_EQ(FinishRecord("abc", c.mode, c.ack_nak, counter), c.finished)
        << "mode " << c.mode << " ack_nak " << c.ack_nak;
    EXPECT_EQ(counter, c.counter_after);
  }
}

TEST(FinishRecord, KeepsAZeroSumByteAndLongRecordsWhole) {
  std::int32_t counter = 0;
  // The explicit length 4 keeps the zero byte in the expected string. Mode 2 leaves the counter at
  // 0, which the digit expected further down relies on.
  EXPECT_EQ(FinishRecord("jj", 2, true, counter), std::string("jj,\0", 4));

  std::string long_record(603, 'x');
  std::string finished = FinishRecord(long_record, 1, false, counter);
  ASSERT_EQ(finished.size(), 603u + 4);
  EXPECT_EQ(finished.substr(0, 603), long_record);
  // Pairs of x cancel out, leaving 0x78 ^ 0x30 = 0x48, or 72, written as "072" behind the digit.
  EXPECT_EQ(finished.substr(603), "0072");  // an odd count of x, then the digit 0
  EXPECT_EQ(FinishRecord(long_record, 2, true, counter).size(), 605u);
}

}  // namespace
}  // namespace pqv
