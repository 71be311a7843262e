#include "upload/send_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "upload/line_checks.h"
#include "upload/testing/instrument_line.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;
using Notices = std::vector<std::string>;

const std::string kPrompt = "请先在全站仪上回车,然后在微机上回车!";
const std::string kDone = "通讯结束";
// The headers carry neither sequence digit nor check. The literal is cut after \x02 because a hex
// escape takes in all hex digits that follow, and "F00F000" would become part of it.
const std::string kHeader1 = "\x02" "F00F000" "\x03\r\n";
const std::string kHeader2 = "\x02" "Site1     +00001.000000200020-100000S113" "\x03\r\n";
const std::string kTqx100End = "\x02\x04\x03\r\n";
// An answer in mode 1 is a line of three bytes; mode 2 is answered with the bare ACK byte.
const std::string kAck3 = "\x06\r\n";

UploadJob Job(std::string buffer, std::uint16_t mode, std::uint8_t header_flag = 0) {
  UploadJob job;
  job.buffer = std::move(buffer);
  job.mode = mode;
  job.header_flag = header_flag;
  return job;
}

// A TQX100 line as the instrument reads it, for a record sent as the n-th.
std::string Tqx100Line(const std::string& record, int n) {
  // The digit goes in before the check is computed, so the check covers it. For "abc" as record 0
  // the XOR of "abc0" is 0x50, which gives "abc0080" between the framing bytes.
  std::string body = record + static_cast<char>('0' + n % 10);
  return "\x02" + body + XorCheckField(body) + "\x03\r\n";
}

class SendThreadTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running without a line. The short time-out
  // and delay keep the tests quick, and the text put into the window lets a test tell a cleared
  // window from an untouched one.
  void SetUp() override {
    ASSERT_TRUE(line_.Ready()) << line_.Reason();
    host_.settings.timeout = 1;
    host_.settings.delay = 2;
    host_.window.SetText("text before the upload");
  }

  // The job and the callback are copied into the lambda because it outlives this call; the host
  // and the cancel token are shared with the test. The future comes from std::async, so its
  // destructor waits for the upload, and a test that returns early does not pull the fixture from
  // under it.
  std::future<UploadOutcome> Run(UploadJob job, UploadProgress progress = {}) {
    return std::async(std::launch::async, [this, job, progress] {
      return SendThreadProc(host_, job, cancel_, progress);
    });
  }
  // The failure is recorded before get(), which itself waits without a limit. The future can be
  // collected only once.
  static UploadOutcome Outcome(std::future<UploadOutcome>& run) {
    if (run.wait_for(3s) != std::future_status::ready) ADD_FAILURE() << "the upload hangs";
    return run.get();
  }

  // Its constructor makes COM1 the slave device, so it has to exist before the upload opens the
  // port.
  test::InstrumentLine line_;
  test::RecordingHost host_;
  CancelToken cancel_;
};

// Eleven records are the fewest that show the digit wrapping from 9 to 0.
TEST_F(SendThreadTest, Tqx100UploadWithHeadersDigitsAndEcho) {
  std::vector<std::string> records;
  std::string buffer, echo;
  for (int i = 0; i < 11; ++i) {
    records.push_back("P" + std::to_string(i) + "_+ 12.5");
    buffer += records.back() + '\x02';
    echo += records.back() + "\r\n";
  }
  std::atomic<bool> prompt_closed = false;
  // The prompt is held open for 30 ms before the flag is set. A header sent without waiting for
  // the prompt to close would arrive while the flag is still false.
  host_.on_notice = [&](const std::string& text) {
    if (text != kPrompt) return;
    std::this_thread::sleep_for(30ms);
    prompt_closed = true;
  };
  host_.settings.protocol = 1;
  // Filled on the upload thread without a lock; reading it is in order once Outcome has returned.
  std::vector<std::pair<std::size_t, std::size_t>> progress;
  auto run = Run(Job(buffer, 1, 1), [&](std::size_t sent, std::size_t total) {
    progress.emplace_back(sent, total);
  });

  EXPECT_EQ(line_.Take(kHeader1.size()), kHeader1);
  EXPECT_TRUE(prompt_closed);
  line_.Answer(kAck3);
  EXPECT_EQ(line_.Take(kHeader2.size()), kHeader2);
  line_.Answer(kAck3);
  for (int i = 0; i < 11; ++i) {
    // The headers take no digit: the first record still carries 0, the
    // eleventh 0 again.
    std::string wire = Tqx100Line(records[i], i);
    EXPECT_EQ(line_.Take(wire.size()), wire) << i;
    line_.Answer(kAck3);
  }
  EXPECT_EQ(line_.Take(kTqx100End.size()), kTqx100End);
  EXPECT_EQ(Outcome(run), UploadOutcome::kCompleted);
  EXPECT_EQ(line_.Rest(), "");
  EXPECT_EQ(host_.Notices(), (Notices{kPrompt, kDone}));
  EXPECT_EQ(host_.window.Text(), echo);  // no digits, checks or framing
  ASSERT_EQ(progress.size(), 11u);
  EXPECT_EQ(progress.front(), std::make_pair(std::size_t{1}, std::size_t{11}));
  EXPECT_EQ(progress.back(), std::make_pair(std::size_t{11}, std::size_t{11}));
  EXPECT_TRUE(test::PortFree(line_.Device()));
}

// The header flag counts in mode 1 alone. Mode 3 waits for no answer even under protocol 1, and
// mode 2 has no end marker. The 'R' is the sum byte: "abc," adds up to 338, and 338 less 256 is
// 82.
TEST_F(SendThreadTest, HeadersAndEndMarkersPerMode) {
  struct Case {
    std::uint16_t mode;
    std::uint8_t header_flag;
    int protocol;
    std::vector<std::pair<std::string, std::string>> steps;  // what comes, what is answered
  } cases[] = {
      {1, 1, 0, {{kHeader1, ""}, {kHeader2, ""}, {"\x02" "abc0080" "\x03\r\n", ""}, {kTqx100End, ""}}},
      {1, 0, 0, {{"\x02" "abc0080" "\x03\r\n", ""}, {kTqx100End, ""}}},
      {2, 1, 0, {{"abc\r\n", ""}}},
      {2, 1, 1, {{"abc,R\r\n", "\x06"}}},
      {3, 1, 0, {{"abc\r\n", ""}, {"\x04\r\n", ""}}},
      {3, 0, 1, {{"abc\r\n", ""}, {"\x04\r\n", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " header " << int(c.header_flag)
                                    << " protocol " << c.protocol);
    host_.settings.protocol = c.protocol;
    auto run = Run(Job("abc\x02", c.mode, c.header_flag));
    for (const auto& [comes, answer] : c.steps) {
      EXPECT_EQ(line_.Take(comes.size()), comes);
      line_.Answer(answer);
    }
    EXPECT_EQ(Outcome(run), UploadOutcome::kCompleted);
    EXPECT_EQ(line_.Rest(), "");
    EXPECT_EQ(host_.window.Text(), "abc\r\n");
  }
}

TEST_F(SendThreadTest, Pqv900EndMarkerWaitsTheDelayBeforeEotAndAPauseAfter) {
  host_.settings.delay = 150;
  // Bytes may reach the test late (under wine through a relay, on a busy
  // machine), never early: the times are taken from the upload's start, and
  // the gaps are looked at as stretches in which nothing more comes.
  const auto started = std::chrono::steady_clock::now();
  auto run = Run(Job("abc\x02", 3));
  EXPECT_EQ(line_.Take(5), "abc\r\n");
  // The record's own line delay, then the delay of the end marker.
  EXPECT_EQ(line_.Rest(150ms), "");
  EXPECT_EQ(line_.Take(1), "\x04");
  EXPECT_GE(std::chrono::steady_clock::now() - started, 280ms);
  // And a pause after it.
  EXPECT_EQ(line_.Rest(40ms), "");
  EXPECT_EQ(line_.Take(2), "\r\n");
  EXPECT_GE(std::chrono::steady_clock::now() - started, 370ms);
  EXPECT_EQ(Outcome(run), UploadOutcome::kCompleted);
}

// Mode 3 adds no digit, check or framing, so the same string serves as the expected wire bytes and
// the expected echo. The three extra bytes taken are the end marker, which is sent even when there
// is no record.
TEST_F(SendThreadTest, TheWalkEndsAtAnEmptyRecordAndSendsNothingAfterTheLastSeparator) {
  struct Case { std::string buffer; std::string sent; } cases[] = {
      {"", ""},
      {"\x02" "abc\x02", ""},
      {"A\x02\x02" "B\x02", "A\r\n"},
      {"A\x02" "B", "A\r\n"},
      {"A\x02" "B\x02" "C", "A\r\nB\r\n"},
  };
  for (const Case& c : cases) {
    host_.window.SetText("text before the upload");
    auto run = Run(Job(c.buffer, 3));
    EXPECT_EQ(line_.Take(c.sent.size() + 3), c.sent + "\x04\r\n");
    EXPECT_EQ(Outcome(run), UploadOutcome::kCompleted);
    EXPECT_EQ(line_.Rest(), "");
    EXPECT_EQ(host_.window.Text(), c.sent);  // the echo is what was sent
  }
  // Five uploads, each with the prompt and the closing notice.
  EXPECT_EQ(host_.Notices().size(), 10u);
}

// C is sent but never answered, so it is missing from the echo although the instrument received
// it, and D is not sent at all.
TEST_F(SendThreadTest, AFailingRecordLeavesTheEchoOfThoseBeforeIt) {
  host_.settings.protocol = 1;
  auto run = Run(Job("A\x02" "B\x02" "C\x02" "D\x02", 1));
  for (int i = 0; i < 3; ++i) {
    std::string wire = Tqx100Line(std::string(1, static_cast<char>('A' + i)), i);
    EXPECT_EQ(line_.Take(wire.size()), wire);
    if (i < 2) line_.Answer(kAck3);  // then silence
  }
  EXPECT_EQ(Outcome(run), UploadOutcome::kAborted);
  EXPECT_EQ(line_.Rest(), "");  // no end marker
  EXPECT_EQ(host_.window.Text(), "A\r\nB\r\n");
  EXPECT_EQ(host_.Notices(), (Notices{kPrompt, "没收到应答信息"}));
  EXPECT_TRUE(test::PortFree(line_.Device()));
}

// Two of the three answer bytes count as no answer. The window keeps its text because it is
// cleared only after the headers have gone through.
TEST_F(SendThreadTest, AFailingHeaderLeavesTheWindowAlone) {
  host_.settings.protocol = 1;
  auto run = Run(Job("A\x02", 1, 1));
  EXPECT_EQ(line_.Take(kHeader1.size()), kHeader1);
  line_.Answer("\x06\r");
  EXPECT_EQ(Outcome(run), UploadOutcome::kAborted);
  EXPECT_EQ(line_.Rest(), "");
  EXPECT_EQ(host_.window.Text(), "text before the upload");
  EXPECT_EQ(host_.Notices(), (Notices{kPrompt, "没收到应答信息"}));
}

// The setting is changed in the progress callback, which runs on the upload thread between two
// lines, so it cannot collide with the upload reading it.
TEST_F(SendThreadTest, ProtocolIsReadAgainAtEveryLine) {
  auto run = Run(Job("A\x02" "B\x02", 1), [&](std::size_t sent, std::size_t) {
    if (sent == 1) host_.settings.protocol = 1;  // changed in the dialog meanwhile
  });
  std::string first = Tqx100Line("A", 0);
  EXPECT_EQ(line_.Take(first.size()), first);
  std::string second = Tqx100Line("B", 1);
  EXPECT_EQ(line_.Take(second.size()), second);
  // Without the new protocol the upload would be over after a few milliseconds; the 50 ms are also
  // well inside the one-second time-out.
  EXPECT_EQ(run.wait_for(50ms), std::future_status::timeout);  // waits for the answer
  line_.Answer(kAck3);
  EXPECT_EQ(line_.Take(kTqx100End.size()), kTqx100End);
  EXPECT_EQ(Outcome(run), UploadOutcome::kCompleted);
}

// The cancel comes while A waits for its answer. The window has been cleared by then, but A is not
// echoed because it was never acknowledged.
TEST_F(SendThreadTest, CancelStopsTheUploadWithoutAnotherWordOrByte) {
  host_.settings.protocol = 1;
  auto run = Run(Job("A\x02" "B\x02", 1));
  std::string first = Tqx100Line("A", 0);
  EXPECT_EQ(line_.Take(first.size()), first);
  cancel_.Cancel();
  EXPECT_EQ(Outcome(run), UploadOutcome::kCancelled);
  // A late ACK must not set the upload going again.
  line_.Answer(kAck3);
  EXPECT_EQ(line_.Rest(), "");
  EXPECT_EQ(host_.Notices(), Notices{kPrompt});
  EXPECT_EQ(host_.window.Text(), "");
  EXPECT_TRUE(test::PortFree(line_.Device()));
}

// No answer is due here, so A counts as sent once it has left the port. The delay is longer than
// the three seconds Outcome allows, so the test passes only if the cancel cuts the delay short.
TEST_F(SendThreadTest, CancelInTheLineDelayKeepsTheEchoOfTheRecordThatWentOut) {
  host_.settings.delay = 5000;
  std::vector<std::size_t> progress;
  auto run = Run(Job("A\x02" "B\x02", 1), [&](std::size_t sent, std::size_t) { progress.push_back(sent); });
  std::string first = Tqx100Line("A", 0);
  EXPECT_EQ(line_.Take(first.size()), first);
  cancel_.Cancel();
  EXPECT_EQ(Outcome(run), UploadOutcome::kCancelled);
  EXPECT_EQ(line_.Rest(), "");
  EXPECT_EQ(host_.window.Text(), "A\r\n");  // what the instrument has, no less
  EXPECT_EQ(progress, std::vector<std::size_t>{1});
  EXPECT_EQ(host_.Notices(), Notices{kPrompt});
}

// Protocol None reads no answer: only the writes can tell that the line is
// gone or that the instrument takes nothing. Either ends the upload with
// "通讯失败" instead of "通讯结束", at a record or at the end marker.
TEST_F(SendThreadTest, ALineThatDropsOrStallsIsAFailureNotTheEnd) {
  host_.settings.delay = 300;  // room to break the line after a record
  struct Case { const char* buffer; bool hang_up; } cases[] = {
      {"A\x02" "B\x02", true},
      {"A\x02" "B\x02", false},
      {"A\x02", true},  // at the end marker
      {"A\x02", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.buffer << (c.hang_up ? " hang-up" : " stall"));
    test::InstrumentLine line;
    ASSERT_TRUE(line.Ready()) << line.Reason();
    host_.window.SetText("text before the upload");
    auto run = Run(Job(c.buffer, 1));
    std::string first = Tqx100Line("A", 0);
    EXPECT_EQ(line.Take(first.size()), first);
    // Broken in the line delay, once the program has seen the record leave
    // its port (on Windows the drain looks every few milliseconds).
    std::this_thread::sleep_for(100ms);
    if (c.hang_up) {
      line.HangUp();
    } else {
      line.Stall();
    }
    EXPECT_EQ(Outcome(run), UploadOutcome::kAborted);
    EXPECT_EQ(host_.window.Text(), "A\r\n");
    // Why, below "通讯失败", where the system said.
    const std::string detail = host_.Details().back();
    if (!c.hang_up) {
      EXPECT_EQ(detail, "");
    } else {
#ifndef _WIN32  // the relayed line under wine may end in a plain time-out
      EXPECT_TRUE(detail.starts_with("系统信息: ")) << detail;
#endif
    }
    // (A line that has hung up opens for nobody.)
    if (!c.hang_up) {
      EXPECT_TRUE(test::PortFree(line.Device()));
    }
  }
  Notices each_time;
  for (int i = 0; i < 4; ++i) each_time.insert(each_time.end(), {kPrompt, "通讯失败"});
  EXPECT_EQ(host_.Notices(), each_time);
}

// If a stray ACK were taken as the answer to A, the end marker would follow instead of a second
// copy. The repeat is the same line byte for byte, so it keeps the digit 0.
TEST_F(SendThreadTest, BytesWaitingBeforeTheUploadAreNotTakenForAnswers) {
  host_.settings.protocol = 1;
  line_.Stray(kAck3 + kAck3 + kAck3);
  auto run = Run(Job("A\x02", 1));
  std::string wire = Tqx100Line("A", 0);
  EXPECT_EQ(line_.Take(wire.size()), wire);
  line_.Answer("\x15\r\n");  // refused: it must go again
  EXPECT_EQ(line_.Take(wire.size()), wire);
  line_.Answer(kAck3);
  EXPECT_EQ(line_.Take(kTqx100End.size()), kTqx100End);
  EXPECT_EQ(Outcome(run), UploadOutcome::kCompleted);
  EXPECT_EQ(host_.Notices(), (Notices{kPrompt, kDone}));
}

// Headers are asked for, so they would be the first bytes on the line if the cancel were noticed
// too late.
TEST_F(SendThreadTest, CancelDuringThePromptSendsNothing) {
  host_.on_notice = [&](const std::string&) { cancel_.Cancel(); };
  auto run = Run(Job("A\x02", 1, 1));
  EXPECT_EQ(Outcome(run), UploadOutcome::kCancelled);
  EXPECT_EQ(line_.Rest(), "");
  EXPECT_EQ(host_.Notices(), Notices{kPrompt});
  EXPECT_EQ(host_.window.Text(), "text before the upload");
}

// The user is asked to ready the instrument only once the port is open, so the set-up's own
// message is the only notice.
TEST_F(SendThreadTest, AFailedSetUpEndsBeforeThePrompt) {
  host_.settings.port = 6;
  auto run = Run(Job("A\x02", 1, 1));
  EXPECT_EQ(Outcome(run), UploadOutcome::kSetupFailed);
  EXPECT_EQ(host_.Notices(), Notices{"无法创建缓冲区!"});
  EXPECT_EQ(host_.window.Text(), "text before the upload");
}

}  // namespace
}  // namespace pqv
