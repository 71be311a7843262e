/*
 * Plays the sending program against UploadReceiver: the tests feed raw line bytes to Take() and
 * compare the returned answers, the kept records and the counters. State carries over from one
 * Take() to the next, so the order of the lines matters, above all for the TQX100 sequence digit,
 * which must match the receiver's own count.
 */
#include "tools/tool_upload_receiver.h"

#include <gtest/gtest.h>

namespace pqv {
namespace {

using Records = std::vector<std::string>;

const std::string kAck3 = "\x06\r\n";
const std::string kNak3 = "\x15\r\n";
// The literals are split after a hex escape because it takes in as many hex digits as follow:
// "\x02F00F000" in one piece would be a single escape too large for a char.
const std::string kHeader1 = "\x02" "F00F000" "\x03\r\n";
const std::string kHeader2 = "\x02" "Site1     +00001.000000200020-100000S113" "\x03\r\n";

UploadReceiver Receiver(int mode, bool ack_nak) {
  UploadReceiverOptions options;
  options.mode = mode;
  options.ack_nak = ack_nak;
  return UploadReceiver(options);
}

TEST(UploadReceiver, TakesATqx100UploadWithHeadersAndAnswersEachLine) {
  UploadReceiver receiver = Receiver(1, true);
  EXPECT_EQ(receiver.Take(kHeader1), kAck3);
  EXPECT_EQ(receiver.Take(kHeader2), kAck3);
  // The headers did not move the sequence counter, so the first record carries digit 0. Its check
  // is the XOR of record and digit: 'a' ^ 'b' ^ 'c' is 0x60, with '0' it is 0x50, written 080.
  EXPECT_EQ(receiver.Take("\x02" "abc0080" "\x03\r\n"), kAck3);
  // A Chinese byte gives a negative XOR: 0xF8 ^ '1' = 0xC9 is -55.
  EXPECT_EQ(receiver.Take("\x02" "\xF8" "1-55" "\x03\r\n"), kAck3);
  // 0x80 needs the four-character field.
  EXPECT_EQ(receiver.Take("\x02" "\xB2" "2-128" "\x03\r\n"), kAck3);
  EXPECT_EQ(receiver.Take("\x02\x04\x03\r\n"), "");
  EXPECT_TRUE(receiver.EndMarkerSeen());
  EXPECT_EQ(receiver.Records(), (Records{"abc", "\xF8", "\xB2"}));
  const UploadSummary& s = receiver.Summary();
  EXPECT_EQ(s.headers, 2);
  EXPECT_EQ(s.records, 3);
  EXPECT_EQ(s.lines, 5);
  EXPECT_EQ(s.errors, 0);
  EXPECT_EQ(s.repeats, 0);
}

TEST(UploadReceiver, FindsLinesInBytesArrivingOneByOne) {
  UploadReceiver receiver = Receiver(1, false);
  std::string stream = "\x02" "abc0080" "\x03\r\n" "\x02" "abc1081" "\x03\r\n" "\x02\x04\x03\r\n";
  for (char c : stream) EXPECT_EQ(receiver.Take(std::string(1, c)), "");
  EXPECT_EQ(receiver.Records(), (Records{"abc", "abc"}));
  EXPECT_TRUE(receiver.EndMarkerSeen());
  EXPECT_EQ(receiver.PendingBytes(), 0u);
}

TEST(UploadReceiver, RefusesBadTqx100LinesAndCountsTheirRepeats) {
  // "abc1081" has the right check for digit 1 and fails only because digit 0 is due; "0000" has
  // four characters where record, digit and check need at least five.
  struct Case { const char* name; std::string line; } cases[] = {
      {"bad check", "\x02" "abc0081" "\x03\r\n"},
      {"bad digit", "\x02" "abc1081" "\x03\r\n"},
      {"no STX", "abc0080" "\x03\r\n"},
      {"too short", "\x02" "0000" "\x03\r\n"},
  };
  for (const auto& c : cases) {
    UploadReceiver receiver = Receiver(1, true);
    EXPECT_EQ(receiver.Take(c.line), kNak3) << c.name;
    EXPECT_EQ(receiver.Take(c.line), kNak3) << c.name;
    EXPECT_EQ(receiver.Summary().errors, 2) << c.name;
    EXPECT_EQ(receiver.Summary().repeats, 1) << c.name;
    EXPECT_EQ(receiver.Errors().size(), 2u) << c.name;
    EXPECT_TRUE(receiver.Records().empty()) << c.name;
  }
}
TEST(UploadReceiver, TakesHeadersOnlyBeforeTheFirstRecord) {
  UploadReceiver receiver = Receiver(1, false);
  receiver.Take("\x02" "abc0080" "\x03\r\n");
  // With a record already taken, the header is checked as a record: the F before its last three
  // characters stands where digit 1 is due, so it counts as an error.
  receiver.Take(kHeader1);
  EXPECT_EQ(receiver.Summary().headers, 0);
  EXPECT_EQ(receiver.Summary().errors, 1);
}

TEST(UploadReceiver, NakFirstRefusesSoundLinesUntilTheyAreRepeated) {
  UploadReceiverOptions options;
  options.mode = 1;
  options.ack_nak = true;
  options.nak_first = 2;
  UploadReceiver receiver(options);
  const std::string line = "\x02" "abc0080" "\x03\r\n";
  EXPECT_EQ(receiver.Take(line), kNak3);
  EXPECT_EQ(receiver.Take(line), kNak3);
  EXPECT_EQ(receiver.Take(line), kAck3);
  // The digit moves on only once the line was accepted.
  EXPECT_EQ(receiver.Take("\x02" "abc1081" "\x03\r\n"), kAck3);
  const UploadSummary& s = receiver.Summary();
  EXPECT_EQ(s.records, 2);
  EXPECT_EQ(s.repeats, 2);
  EXPECT_EQ(s.refused, 2);
  EXPECT_EQ(s.errors, 0);
}

TEST(UploadReceiver, ATqx100LineSentAgainAfterItsAckIsAcknowledgedAndKeptOnce) {
  UploadReceiver receiver = Receiver(1, true);
  const std::string line = "\x02" "abc0080" "\x03\r\n";
  EXPECT_EQ(receiver.Take(line), kAck3);
  EXPECT_EQ(receiver.Take(line), kAck3);  // its sequence digit says it is the same
  EXPECT_EQ(receiver.Take("\x02" "abc1081" "\x03\r\n"), kAck3);
  // Two records, not three: the repeat is answered before the records and the counter are touched,
  // so digit 1 was still the next one due.
  EXPECT_EQ(receiver.Records(), (Records{"abc", "abc"}));
  EXPECT_EQ(receiver.Summary().taken_again, 1);
  EXPECT_EQ(receiver.Summary().errors, 0);
  EXPECT_TRUE(receiver.AllTaken());
}

TEST(UploadReceiver, NoiseComesBeforeEveryNthAnswerAndIsNeverAnAck) {
  UploadReceiverOptions options;
  options.ack_nak = true;
  options.noise_every = 2;
  // Nine is more than the receiver's seven different noise bytes, so each of them appears at least
  // once and the search for an ACK below covers the whole set.
  options.noise_bytes = 9;
  for (int mode : {1, 2}) {
    options.mode = mode;
    UploadReceiver receiver(options);
    const std::string answer = mode == 1 ? kAck3 : "\x06";
    const std::string line = mode == 1 ? "\x02" "abc0080" "\x03\r\n" : "abc,R\r\n";
    const std::string next = mode == 1 ? "\x02" "abc1081" "\x03\r\n" : "abc,R\r\n";
    EXPECT_EQ(receiver.Take(line), answer);
    const std::string noisy = receiver.Take(next);
    ASSERT_EQ(noisy.size(), 9 + answer.size());
    EXPECT_EQ(noisy.substr(9), answer);
    EXPECT_EQ(noisy.substr(0, 9).find('\x06'), std::string::npos);
    EXPECT_EQ(receiver.Summary().noisy, 1);
  }
}

TEST(UploadReceiver, WithoutAnswersTheDigitMovesOnAfterABadLine) {
  UploadReceiver receiver = Receiver(1, false);
  // The check for this line would be 080, so it is an error; as no NAK asks for it again, the
  // counter still moves on and digit 1 is due next.
  EXPECT_EQ(receiver.Take("\x02" "abc0099" "\x03\r\n"), "");
  EXPECT_EQ(receiver.Take("\x02" "abc1081" "\x03\r\n"), "");
  EXPECT_EQ(receiver.Summary().errors, 1);
  EXPECT_EQ(receiver.Records(), (Records{"abc"}));
}

TEST(UploadReceiver, ChecksTheTqx250SumByteWhateverItsValue) {
  UploadReceiver receiver = Receiver(2, true);
  // The sum covers the bytes up to and including the comma, modulo 256: 97 + 98 + 99 + 44 = 338,
  // less 256 is 82, 'R'. Twice 'j' and the comma give 256, so 0; that line passes its length
  // because a plain literal would end at the zero byte.
  EXPECT_EQ(receiver.Take("abc,R\r\n"), "\x06");
  EXPECT_EQ(receiver.Take(std::string("jj,\0\r\n", 6)), "\x06");  // a sum of 0
  EXPECT_EQ(receiver.Take("\xE1,\r\r\n"), "\x06");              // a sum that is CR
  EXPECT_EQ(receiver.Take("abc,S\r\n"), "\x15");
  EXPECT_EQ(receiver.Take("abc\r\n"), "\x15");
  EXPECT_EQ(receiver.Records(), (Records{"abc", "jj", "\xE1"}));
  EXPECT_EQ(receiver.Summary().errors, 2);
  EXPECT_FALSE(receiver.EndMarkerSeen());
}

TEST(UploadReceiver, PlainLinesInModes2And3) {
  UploadReceiver tqx250 = Receiver(2, false);
  EXPECT_EQ(tqx250.Take("abc,R\r\n\x04\r\n"), "");
  EXPECT_EQ(tqx250.Records(), (Records{"abc,R", "\x04"}));  // mode 2 has no end marker

  UploadReceiver pqv900 = Receiver(3, true);  // never answers
  EXPECT_EQ(pqv900.Take("abc\r\n"), "");
  EXPECT_EQ(pqv900.Take("\x04"), "");
  EXPECT_FALSE(pqv900.EndMarkerSeen());
  EXPECT_EQ(pqv900.Take("\r\n"), "");
  EXPECT_TRUE(pqv900.EndMarkerSeen());
  EXPECT_EQ(pqv900.Records(), (Records{"abc"}));
  EXPECT_EQ(pqv900.Summary().lines, 1);
}

TEST(UploadReceiver, ShortAnswersAndSilence) {
  UploadReceiverOptions options;
  options.ack_nak = true;
  options.short_answer = 2;
  options.silent_after = 2;
  for (int mode : {1, 2}) {
    options.mode = mode;
    UploadReceiver receiver(options);
    std::string first = mode == 1 ? "\x02" "abc0080" "\x03\r\n" : "abc,R\r\n";
    std::string second = mode == 1 ? "\x02" "abc1081" "\x03\r\n" : "abc,R\r\n";
    EXPECT_EQ(receiver.Take(first), mode == 1 ? kAck3 : "\x06");
    EXPECT_EQ(receiver.Take(second), mode == 1 ? "\x06\r" : "");
    EXPECT_EQ(receiver.Take(second), "");
    EXPECT_EQ(receiver.Summary().records, 1);
    EXPECT_EQ(receiver.Summary().ignored, 1);
  }
}

}  // namespace
}  // namespace pqv
