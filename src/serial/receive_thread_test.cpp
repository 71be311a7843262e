/*
 * Runs downloads against a pseudo-terminal that plays the instrument, then checks what was sent
 * back to it, what the window kept, which notices came and whether the port was released. A test
 * sets callbacks and settings on its Download before Start, and Finish gives the outcome. Input is
 * written before Start, where it waits in the line, or after it when timing or replies matter.
 * Each case builds its own Download, so no text, notice or open port carries over.
 */
#include "serial/receive_thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "serial/testing/download_line.h"
#include "serial/testing/test_host.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;
using test::Bytes;
using test::Download;
using test::PortFree;
using test::RunningUnderWine;

TEST(Download, TqxHundredWithAckNakSendsEnqOnceAndAckAfterEveryLine) {
  Download download(1, 1);
  bool read_only_at_prompt = false;
  download.host.on_notice = [&](const std::string&) { read_only_at_prompt = download.host.window.ReadOnly(); };
  download.Start();
  PseudoTerminal& instrument = download.Instrument();
  // The ENQ comes when the prompt has been closed, and nothing else with it.
  EXPECT_EQ(instrument.Read(2, 300ms), "\x05");
  instrument.Write("A\r\n");
  // Two bytes are asked for though one is expected, so that a doubled ACK or a second ENQ fails
  // the comparison.
  EXPECT_EQ(instrument.Read(2, 300ms), "\x06");
  instrument.Write("B\r\n");
  // Also the last line before the end byte is acknowledged.
  EXPECT_EQ(instrument.Read(2, 300ms), "\x06");
  instrument.Write("\x04");
  EXPECT_EQ(download.Finish(), ReceiveOutcome::kEndByte);
  EXPECT_EQ(instrument.Read(1, 100ms), "");
  EXPECT_EQ(download.host.Notices(), std::vector<std::string>{kPromptInstrumentFirst});
  EXPECT_TRUE(read_only_at_prompt);
  // Mode 1 puts an LF of its own before each line after the first: A CR LF, the added LF, then B
  // CR LF.
  EXPECT_EQ(download.host.window.Text(), "A\r\n\nB\r\n");
  EXPECT_FALSE(download.host.window.ReadOnly());
}

// In the first case six data bytes give seven reports, the first at {0, 0} before anything is
// counted. The LF that is the fourth byte raises the lines to 1, the one that is the sixth raises
// them to 2.
TEST(Download, ReportsLinesAndBytesFromThePromptOnAfterEveryByte) {
  using Report = std::pair<std::size_t, std::size_t>;
  struct Case {
    std::uint16_t mode;
    std::string sent;
    std::vector<Report> reports;  // lines stored, bytes received
  };
  const Case cases[] = {
      // The TQX100 receiver's own LF is not a byte received; the end byte is not counted.
      {1, "AB\r\nC\n\x04", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}, {2, 6}}},
      {2, "\n\nX\x03", {{0, 0}, {1, 1}, {2, 2}, {2, 3}}},
      {3, "\x04", {{0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    Download download(c.mode);
    std::vector<Report> reports;
    bool reported_before_prompt_closed = false;
    // The prompt is the one notice in these runs, so an empty list here proves that even the {0,
    // 0} report comes after it.
    download.host.on_notice = [&](const std::string&) { reported_before_prompt_closed = !reports.empty(); };
    download.progress = [&](std::size_t lines, std::size_t bytes) {
      // Every line counted is in the window already.
      std::string text = download.host.window.Text();
      // At least, not equal: the LF that mode 1 adds is found too, so the first case ends with
      // three LFs in the window for two lines.
      EXPECT_GE(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), lines);
      reports.emplace_back(lines, bytes);
    };
    // The input waits in the pseudo-terminal until the port is opened, so this relies on the
    // download not discarding bytes that came earlier.
    download.Instrument().Write(c.sent);
    download.Start();
    EXPECT_EQ(download.Finish(), ReceiveOutcome::kEndByte);
    EXPECT_FALSE(reported_before_prompt_closed);
    EXPECT_EQ(reports, c.reports);
  }
}

// The table leaves out mode 1 with protocol 1, the pair that sends ENQ and ACK. The pairs here
// also show the other prompt.
TEST(Download, EveryOtherModeAndProtocolSendsNothing) {
  struct Case {
    std::uint16_t mode;
    std::int32_t protocol;
    const char* sent;
    const char* window;
  };
  const Case cases[] = {
      {1, 0, "A\r\nB\r\n\x04", "A\r\n\nB\r\n"}, {1, 2, "A\r\nB\r\n\x04", "A\r\n\nB\r\n"},
      {2, 0, "A\r\nB\r\n\x03", "A\r\nB\r\n"},   {2, 1, "A\r\nB\r\n\x03", "A\r\nB\r\n"},
      {3, 0, "A\r\nB\r\n\x04", "A\r\nB\r\n"},   {3, 1, "A\r\nB\r\n\x04", "A\r\nB\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " protocol " << c.protocol);
    Download download(c.mode, c.protocol);
    download.Instrument().Write(c.sent);
    download.Start();
    EXPECT_EQ(download.Finish(), ReceiveOutcome::kEndByte);
    EXPECT_EQ(download.Instrument().Read(1, 100ms), "");
    EXPECT_EQ(download.host.Notices(), std::vector<std::string>{kPromptComputerFirst});
    EXPECT_EQ(download.host.window.Text(), c.window);
  }
}

TEST(Download, EndBytesLinesAndWhatTheWindowKeeps) {
  struct Case {
    std::uint16_t mode;
    std::string sent;
    std::string window;
  };
  // Literals are split after \x04 and \x03 because a hex escape swallows every hex digit behind
  // it, and B is one. Bytes takes a length, since a string built from the bare literal would stop
  // at the first NUL: A, NUL, B, CR, LF, C, NUL and the end byte make 8.
  const Case cases[] = {
      // The other mode's end byte is data.
      {2, "A\x04" "B\r\n\x03", "A\x04" "B\r\n"},
      {1, "A\x03" "B\r\n\x04", "A\x03" "B\r\n"},
      {3, "A\x03\r\n\x04", "A\x03\r\n"},
      // The end byte is not stored, and nothing after it is read.
      {2, "A\r\n\x03" "B\r\n", "A\r\n"},
      // A line that the end byte cuts short is kept.
      {3, "A\r\nB\x04", "A\r\nB"},
      {1, "A\r\nB\x04", "A\r\n\nB"},
      // The TQX100 restart LF alone is not data.
      {1, "A\r\n\x04", "A\r\n"},
      {1, "\x04", ""},
      {1, "\n\n\x04", "\n\n\n"},
      {2, "\n\n\x03", "\n\n"},
      // A NUL does not cut a line.
      {3, Bytes("A\0B\r\nC\0\x04", 8), Bytes("A\0B\r\nC\0", 7)},
      {1, Bytes("\0\r\n\0\x04", 5), Bytes("\0\r\n\n\0", 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " case " << (&c - cases));
    Download download(c.mode);
    download.Instrument().Write(c.sent);
    download.Start();
    EXPECT_EQ(download.Finish(), ReceiveOutcome::kEndByte);
    EXPECT_EQ(download.host.window.Text(), c.window);
    EXPECT_EQ(download.host.Notices().size(), 1u);
    EXPECT_FALSE(download.host.window.ReadOnly());
    EXPECT_TRUE(PortFree(download.Instrument().SlavePath()));
  }
}

TEST(Download, LargeDownloadArrivesByteForByte) {
  // The download reads a byte at a time, which under wine takes some 0.4 ms
  // each (2.5 kB a second, still twenty times 1200 baud): there a thirtieth.
  const std::size_t size = RunningUnderWine() ? 10000 : 300000;
  std::string data;
  for (int line = 0; data.size() < size; ++line) {
    for (int k = 0; k < 40; ++k) {
      char byte = static_cast<char>((line * 31 + k * 7) % 256);
      if (byte != '\x04' && byte != '\n') data.push_back(byte);
    }
    data += "\r\n";
  }
  Download download(3);
  download.Start();
  // Written from another thread: the line holds only a few kilobytes at a time.
  std::thread instrument([&] { download.Instrument().Write(data + "\x04"); });
  EXPECT_EQ(download.Finish(), ReceiveOutcome::kEndByte);
  instrument.join();
  EXPECT_TRUE(download.host.window.Text() == data);
}

TEST(Download, SilentInstrumentTimesOutWithTheMessageBeforeTheClose) {
  Download download(2);
  // Both flags start at the value that fails its check, so a time-out notice that never comes
  // cannot pass for a good one.
  bool held_during_message = false;
  bool writable_during_message = true;
  download.host.on_notice = [&](const std::string& text) {
    if (text != kNoticeReceiveTimeout) return;
    held_during_message = !PortFree(download.Instrument().SlavePath());
    writable_during_message = !download.host.window.ReadOnly();
  };
  auto start = std::chrono::steady_clock::now();
  download.Start();
  EXPECT_EQ(download.Finish(), ReceiveOutcome::kTimedOut);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 990ms);
  EXPECT_EQ(download.host.Notices(), (std::vector<std::string>{kPromptComputerFirst, kNoticeReceiveTimeout}));
  if (!RunningUnderWine()) {
    EXPECT_TRUE(held_during_message);
  }
  EXPECT_FALSE(writable_during_message);
  EXPECT_TRUE(PortFree(download.Instrument().SlavePath()));
  EXPECT_EQ(download.host.window.Text(), "");
  EXPECT_FALSE(download.host.window.ReadOnly());
}

// The unfinished C is kept as well, behind the LF that mode 1 adds before a new line, so the
// time-out loses nothing that arrived.
TEST(Download, GapInTheTransferTimesOutAndKeepsEverythingReceived) {
  Download download(1);
  download.Instrument().Write("A\r\nB\r\nC");
  download.Start();
  EXPECT_EQ(download.Finish(), ReceiveOutcome::kTimedOut);
  EXPECT_EQ(download.host.Notices(), (std::vector<std::string>{kPromptComputerFirst, kNoticeReceiveTimeout}));
  EXPECT_EQ(download.host.window.Text(), "A\r\n\nB\r\n\nC");
}

TEST(Download, TimeOutCountsForEachByteNotForTheWholeDownload) {
  Download download(2);
  download.Start();
  // Two gaps of 600 ms: more than the time-out together, less each.
  for (const char* line : {"A\r\n", "B\r\n\x03"}) {
    // Sleeping before each write puts one gap before the first byte and one between the lines,
    // 1200 ms in all. A timer that ran from the start without being reset would end the download
    // before B.
    std::this_thread::sleep_for(600ms);
    download.Instrument().Write(line);
  }
  EXPECT_EQ(download.Finish(), ReceiveOutcome::kEndByte);
  EXPECT_EQ(download.host.window.Text(), "A\r\nB\r\n");
}

TEST(Download, CancelStopsTheReadClosesThePortAndKeepsTheText) {
  Download download(2, 0, 0);  // no time-out: only the cancel can end it
  download.Instrument().Write("A\r\nB");
  download.Start();
  // Without this wait the cancel could strike before any byte was read, and the text checked below
  // would not be there.
  ASSERT_TRUE(download.WaitForText("A\r\n"));
  download.cancel.Cancel();
  EXPECT_EQ(download.Finish(), ReceiveOutcome::kCancelled);
  EXPECT_EQ(download.host.Notices(), std::vector<std::string>{kPromptComputerFirst});
  EXPECT_EQ(download.host.window.Text(), "A\r\nB");
  EXPECT_FALSE(download.host.window.ReadOnly());
  EXPECT_TRUE(PortFree(download.Instrument().SlavePath()));
}

TEST(Download, CancelDuringThePromptSendsNoEnq) {
  Download download(1, 1, 0);
  // Cancels from inside the prompt, before the point where mode 1 with protocol 1 sends its ENQ.
  download.host.on_notice = [&](const std::string&) { download.cancel.Cancel(); };
  download.Start();
  EXPECT_EQ(download.Finish(), ReceiveOutcome::kCancelled);
  EXPECT_EQ(download.Instrument().Read(1, 100ms), "");
  EXPECT_EQ(download.host.Notices(), std::vector<std::string>{kPromptInstrumentFirst});
  EXPECT_TRUE(PortFree(download.Instrument().SlavePath()));
}

TEST(Download, SetUpFailureLeavesTheWindowAsItWasAndWritable) {
  Download download(1);
  download.host.window.SetText("earlier text");
  // Rewriting the text, even with the same words, could move a selection; its start still being 2
  // shows that the window was left alone.
  download.host.window.Select(2, 5);
  download.host.settings.port = 6;
  download.Start();
  EXPECT_EQ(download.Finish(), ReceiveOutcome::kSetupFailed);
  // The failure message is the sole notice, so the prompt is not shown when set-up fails.
  EXPECT_EQ(download.host.Notices(), std::vector<std::string>{"无法创建缓冲区!"});
  EXPECT_EQ(download.host.window.Text(), "earlier text");
  EXPECT_EQ(download.host.window.SelectionStart(), 2u);
  EXPECT_FALSE(download.host.window.ReadOnly());
}

}  // namespace
}  // namespace pqv
