/*
 * Checks both conversions against one table, each row read forwards and backwards, so every row
 * must be reversible.
 */
#include "tools/tool_download_source.h"

#include <gtest/gtest.h>

#include <string>

namespace pqv {
namespace {

TEST(ReceivedTextOfInstrumentBytes, ATqx100LineAfterTheFirstBeginsWithTheReceiversLf) {
  struct Case {
    int mode;
    std::string sent;
    std::string received;
  };
  // In the second row the empty line is a line too: its own LF stands between two added ones,
  // which makes four in a row.
  const Case cases[] = {
      {1, "A\r\nB\r\nC\r\n", "A\r\n\nB\r\n\nC\r\n"},
      {1, "A\r\n\nB\r\n", "A\r\n\n\n\nB\r\n"},  // an empty line the instrument sent
      {1, "A\r\nB", "A\r\n\nB"},                  // a last line without LF
      {1, "\n", "\n"},
      {1, "", ""},
      {2, "A\r\nB\r\n", "A\r\nB\r\n"},
      {3, "A\r\nB\r\n", "A\r\nB\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.sent);
    EXPECT_EQ(sim::ReceivedTextOfInstrumentBytes(c.mode, c.sent), c.received);
    EXPECT_EQ(sim::InstrumentBytesOfReceivedText(c.mode, c.received), c.sent);
  }
}

}  // namespace
}  // namespace pqv
