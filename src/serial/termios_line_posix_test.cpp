/*
 * Checks the conversion on termios values in memory, so no terminal is opened. One test encodes a
 * table of settings and compares both the raw flags and the decoded result, another follows which
 * flags are cleared and which survive, and the last covers the refusal of a baud rate.
 */
#include "serial/termios_line_posix.h"

#include <gtest/gtest.h>

namespace pqv {
namespace {

// Settings and the flags expected from them; odd has its own field because PARODD must also be
// cleared for even parity.
struct EncodeCase {
  LineSettings line;
  tcflag_t size;
  bool parity_on;
  bool odd;
  bool two_stop;
  speed_t speed;
};

TEST(TermiosLine, EncodesTheFourSettings) {
  const EncodeCase cases[] = {
      {{1200, 8, 0, 0}, CS8, false, false, false, B1200},
      {{115200, 7, 1, 2}, CS7, true, true, true, B115200},
      {{9600, 7, 2, 0}, CS7, true, false, false, B9600},
      {{2400, 8, 2, 2}, CS8, true, false, true, B2400},
  };
  for (const EncodeCase& c : cases) {
    // Start from the opposite of everything, so that stale bits would show.
    termios tio{};
    tio.c_cflag = CS5 | PARENB | PARODD | CSTOPB;
    ASSERT_TRUE(EncodeLineSettings(c.line, &tio));
    SCOPED_TRACE(c.line.baud);
    EXPECT_EQ(tio.c_cflag & CSIZE, c.size);
    EXPECT_EQ((tio.c_cflag & PARENB) != 0, c.parity_on);
    EXPECT_EQ((tio.c_cflag & PARODD) != 0, c.odd);
    EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.two_stop);
    EXPECT_EQ(cfgetispeed(&tio), c.speed);
    EXPECT_EQ(cfgetospeed(&tio), c.speed);
    // The trip back compares values exactly, so the cases write one stop bit as 0, the value
    // decoding gives.
    LineSettings back = DecodeLineSettings(tio);
    EXPECT_EQ(back.baud, c.line.baud);
    EXPECT_EQ(back.data_bits, c.line.data_bits);
    EXPECT_EQ(back.parity, c.line.parity);
    EXPECT_EQ(back.stop_bits, c.line.stop_bits);
  }
}

TEST(TermiosLine, MakesTheLineRawAndLeavesFlowControlAndParityCheck) {
  // The pass without flow control shows that encoding does not switch it on either.
  for (bool flow : {true, false}) {
    termios tio{};
    tio.c_iflag = ICRNL | INLCR | IGNCR | ISTRIP | PARMRK | BRKINT | (flow ? IXON | IXOFF | IXANY | INPCK : 0);
    tio.c_oflag = OPOST | ONLCR;
    tio.c_lflag = ECHO | ECHONL | ICANON | ISIG | IEXTEN;
    tio.c_cflag = HUPCL | (flow ? CRTSCTS : 0);
    // The default settings need a baud rate from the table, or encoding would stop at the lookup.
    ASSERT_TRUE(EncodeLineSettings(LineSettings{}, &tio));
    SCOPED_TRACE(flow);
    EXPECT_EQ(tio.c_iflag, flow ? IXON | IXOFF | IXANY | INPCK : 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    EXPECT_EQ(tio.c_oflag & ONLCR, ONLCR);  // inert without OPOST, and not ours to change
    EXPECT_EQ(tio.c_lflag, 0u);
    EXPECT_EQ((tio.c_cflag & CRTSCTS) != 0, flow);
    EXPECT_TRUE(tio.c_cflag & HUPCL);
    EXPECT_TRUE(tio.c_cflag & CREAD);
    EXPECT_TRUE(tio.c_cflag & CLOCAL);
    EXPECT_EQ(tio.c_cc[VMIN], 1);
    EXPECT_EQ(tio.c_cc[VTIME], 0);
  }
}

TEST(TermiosLine, RefusesAnUnknownBaudRateAndChangesNothing) {
  termios tio{};
  tio.c_cflag = CS7;
  // A successful encoding clears ECHO, so a write made before the rate lookup would show here.
  tio.c_lflag = ECHO;
  LineSettings line;
  line.baud = 1234;
  EXPECT_FALSE(EncodeLineSettings(line, &tio));
  EXPECT_EQ(tio.c_cflag, static_cast<tcflag_t>(CS7));
  EXPECT_EQ(tio.c_lflag, static_cast<tcflag_t>(ECHO));
}

}  // namespace
}  // namespace pqv
