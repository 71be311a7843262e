// The line check's rule on what a UART makes of an instrument's text when the
// two ends are set alike or not (testing/uart_frames.h plays the line).
#include "serial/line_check.h"

#include <gtest/gtest.h>

#include "serial/testing/uart_frames.h"

namespace pqv {
namespace {

// A download as an instrument sends it: coordinate lines, CR LF.
std::string InstrumentText() {
  std::string text;
  for (int i = 1; i <= 8; ++i) {
    text += "_+K" + std::to_string(i) + "        _ x+0035214" + std::to_string(i) + "6_ y+004862118_ z+000048275_\r\n";
  }
  return text;
}

LineSettings Line(std::uint32_t baud, int data_bits, int parity, int stop_bits = 0) {
  return {baud, data_bits, parity, stop_bits};
}

struct Received {
  LineTally tally;
  LineErrorCounts errors;
};

Received Receive(const LineSettings& instrument, const LineSettings& port, int idle_bits = 0) {
  Received got;
  for (const test::UartByte& byte : test::ReceiveAsUart(InstrumentText(), instrument, port, idle_bits)) {
    got.tally.Add(byte.byte);
    got.errors.framing += byte.framing_error;
    got.errors.parity += byte.parity_error;
    got.errors.breaks += byte.brk;
  }
  return got;
}

TEST(UartFrames, TheSameSettingsCarryTheBytesAsSent) {
  const std::string text = InstrumentText();
  for (const LineSettings& line : {Line(1200, 8, 0), Line(9600, 7, 2), Line(4800, 8, 1, 2)}) {
    std::string bytes;
    for (const test::UartByte& byte : test::ReceiveAsUart(text, line, line)) {
      EXPECT_FALSE(byte.framing_error || byte.parity_error || byte.brk);
      bytes += byte.byte;
    }
    EXPECT_EQ(bytes, text) << line.baud << " " << line.data_bits << " " << line.parity;
  }
}

TEST(UartFrames, AReceiverAtTheWrongSettingsGetsTheErrorsARealOneGets) {
  // Eight data bits without parity read with a parity bit expected: the stop
  // bit is taken as the parity bit and the next start bit as the stop bit.
  const std::string text = "AB";
  const auto got = test::ReceiveAsUart(text, Line(9600, 8, 0), Line(9600, 8, 2));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].byte, 'A');
  EXPECT_TRUE(got[0].framing_error);
  EXPECT_TRUE(got[0].parity_error);  // 'A' has two ones: even parity wants 0, the stop bit gave 1
  // Seven data bits with even parity read as eight bits: the parity bit is the top bit.
  const auto seven = test::ReceiveAsUart("C", Line(9600, 7, 2), Line(9600, 8, 0));
  ASSERT_EQ(seven.size(), 1u);
  EXPECT_EQ(static_cast<unsigned char>(seven[0].byte), 'C' | 0x80);  // three ones: the parity bit is 1
  // Bits four times as long as the receiver's: long runs of zeros, and breaks.
  int breaks = 0;
  for (const auto& byte : test::ReceiveAsUart(std::string(2, '\0'), Line(1200, 8, 0), Line(9600, 8, 0))) {
    breaks += byte.brk;
  }
  EXPECT_GT(breaks, 0);
}

TEST(LineCheck, NamesTheSettingThatIsWrong) {
  struct Case {
    const char* what;
    LineSettings instrument, port;
    LineSuspect suspect;
    LineSettings suggestion;
    int idle_bits = 0;  // the instrument's pause after each byte
  };
  const Case cases[] = {
      {"right", Line(9600, 8, 0), Line(9600, 8, 0), LineSuspect::kNone, Line(9600, 8, 0)},
      {"right, 7E1", Line(1200, 7, 2), Line(1200, 7, 2), LineSuspect::kNone, Line(1200, 7, 2)},
      {"instrument faster", Line(9600, 8, 0), Line(1200, 8, 0), LineSuspect::kBaudRate, Line(2400, 8, 0)},
      {"instrument slower", Line(1200, 8, 0), Line(9600, 8, 0), LineSuspect::kBaudRate, Line(4800, 8, 0)},
      {"instrument half", Line(4800, 8, 0), Line(9600, 8, 0), LineSuspect::kBaudRate, Line(4800, 8, 0)},
      {"parity expected, none sent", Line(9600, 8, 0), Line(9600, 8, 2), LineSuspect::kParity, Line(9600, 8, 0)},
      // A parity bit where the stop bit is looked for: with a pause after each
      // byte, as a paced instrument sends, the bytes keep their lines.
      {"even sent, none expected", Line(9600, 8, 2), Line(9600, 8, 0), LineSuspect::kParity, Line(9600, 8, 2), 2},
      {"odd sent, even expected", Line(9600, 8, 1), Line(9600, 8, 2), LineSuspect::kParity, Line(9600, 8, 1)},
      {"7E1 sent, 8N1 set", Line(9600, 7, 2), Line(9600, 8, 0), LineSuspect::kDataBits, Line(9600, 7, 2)},
      {"7O1 sent, 8N1 set", Line(9600, 7, 1), Line(9600, 8, 0), LineSuspect::kDataBits, Line(9600, 7, 1)},
      {"8N1 sent, 7E1 set", Line(9600, 8, 0), Line(9600, 7, 2), LineSuspect::kParity, Line(9600, 8, 0)},
  };
  for (const Case& c : cases) {
    const Received got = Receive(c.instrument, c.port, c.idle_bits);
    const LineVerdict verdict = JudgeLine(got.tally, got.errors, c.port);
    EXPECT_EQ(verdict.suspect, c.suspect) << c.what << ": " << VerdictText(verdict) << " bytes " << got.tally.bytes
                                          << " not text " << got.tally.not_text << " framing " << got.errors.framing
                                          << " parity " << got.errors.parity << " breaks " << got.errors.breaks
                                          << " low runs " << got.tally.low_runs;
    EXPECT_EQ(verdict.suggestion.baud, c.suggestion.baud) << c.what;
    EXPECT_EQ(verdict.suggestion.data_bits, c.suggestion.data_bits) << c.what;
    EXPECT_EQ(verdict.suggestion.parity, c.suggestion.parity) << c.what;
  }
}

TEST(LineCheck, NothingAtAllIsTheCableNotASetting) {
  const LineVerdict verdict = JudgeLine({}, {}, Line(9600, 8, 0));
  EXPECT_EQ(verdict.suspect, LineSuspect::kNothing);
  EXPECT_EQ(VerdictText(verdict), "什么也没有收到: 请检查数据线、所选的通讯口, 以及仪器是否已开始发送");
}

TEST(LineErrorNote, CountsTheErrorsAndNamesTheLikelyCause) {
  const Received slower = Receive(Line(4800, 8, 0), Line(9600, 8, 0));
  ASSERT_GT(slower.errors.framing, 0u);
  ASSERT_GT(slower.errors.breaks, 0u);
  EXPECT_EQ(LineErrorNote(slower.tally, slower.errors, Line(9600, 8, 0)),
            "收到 " + std::to_string(slower.tally.bytes) + " 字节, 其中 " + std::to_string(slower.errors.framing) +
                " 个帧错误, " + std::to_string(slower.errors.breaks) + " 个中断: 波特率可能不对");
  // No error counted: no note, whatever came.
  const Received right = Receive(Line(9600, 8, 0), Line(9600, 8, 0));
  EXPECT_EQ(LineErrorNote(right.tally, right.errors, Line(9600, 8, 0)), "");
  LineTally some;
  some.Add("abc");
  EXPECT_EQ(LineErrorNote(some, {.framing = 0, .parity = 3, .overrun = 0, .breaks = 0}, Line(9600, 8, 2)),
            "收到 3 字节, 其中 3 个校验错误: 校验位可能不对");
}

}  // namespace
}  // namespace pqv
