// The upload on a line that a UART paces: what the instrument sees when the
// bytes leave the port at the baud rate instead of at once.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <optional>
#include <thread>

#include "serial/testing/test_host.h"
#include "serial/testing/uart_line.h"
#include "upload/line_checks.h"
#include "upload/send_thread.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;
using Clock = test::UartLine::Clock;
using Arrival = test::UartLine::Arrival;

const std::string kHeaders[] = {"F00F000", "Site1     +00001.000000200020-100000S113"};

// The settings' index of a baud rate.
int BaudIndex(std::uint32_t baud) {
  switch (baud) {
    case 1200: return 0;
    case 2400: return 1;
    case 9600: return 3;
  }
  ADD_FAILURE() << baud;
  return 0;
}

// A line as the instrument reads it: framed in mode 1 (with the sequence
// digit n and the check when it is a record), finished with the sum byte in
// mode 2 under Ack/Nak.
std::string WireLine(std::uint16_t mode, bool ack_nak, const std::string& record, int n) {
  if (mode == 1) {
    std::string body = record;
    if (n >= 0) body += static_cast<char>('0' + n % 10), body += XorCheckField(body);
    return "\x02" + body + "\x03\r\n";
  }
  std::string body = record;
  if (mode == 2 && ack_nak) body += ',', body += SumCheckByte(body);
  return body + "\r\n";
}

std::string EndMarker(std::uint16_t mode) {
  return mode == 1 ? "\x02\x04\x03\r\n" : mode == 3 ? "\x04\r\n" : "";
}

// The lines the instrument got, each as the arrivals from its first byte to
// its LF.
std::vector<std::vector<Arrival>> SplitLines(const std::vector<Arrival>& arrived) {
  std::vector<std::vector<Arrival>> lines(1);
  for (const Arrival& a : arrived) {
    lines.back().push_back(a);
    if (a.byte == '\n') lines.emplace_back();
  }
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

std::string Bytes(const std::vector<Arrival>& arrivals) {
  std::string bytes;
  for (const Arrival& a : arrivals) bytes += a.byte;
  return bytes;
}

class UartUpload : public ::testing::Test {
 protected:
  UartUpload() { host_.settings.timeout = 2; }

  std::future<UploadOutcome> Run(UploadJob job, UploadProgress progress = {}) {
    return std::async(std::launch::async, [this, job, progress] {
      return SendThreadProc(host_, job, *cancel_, progress, test::OpenUart(line_));
    });
  }

  // What the instrument answers to a line it takes.
  static std::string Acknowledgement(std::uint16_t mode) { return mode == 1 ? "\x06\r\n" : "\x06"; }

  std::shared_ptr<test::UartLine> line_ = std::make_shared<test::UartLine>();
  test::RecordingHost host_;
  std::unique_ptr<CancelToken> cancel_ = std::make_unique<CancelToken>();
};

class UartPacing : public UartUpload, public ::testing::WithParamInterface<std::uint32_t> {};

// Without an answer the line delay is the only pacing between lines: the
// instrument must see it after the last byte of a line has reached it, and the
// PQV900 the pause after its EOT. With an answer no delay is owed, but the
// wait for it begins only once the line has left.
TEST_P(UartPacing, TheInstrumentSeesEveryPauseItIsOwed) {
  const std::uint32_t baud = GetParam();
  struct Case { std::uint16_t mode; int protocol; } cases[] = {
      {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1},
  };
  const std::string records[] = {"P1_+ 12.5", "P2_+ 7", "P3_+ 1034.250"};
  host_.settings.baudrate = BaudIndex(baud);
  // Shorter than a line takes at 1200 baud: a delay that began when the
  // line was only queued would have run out before the line had left.
  host_.settings.delay = 40;
  const auto delay = std::chrono::milliseconds(host_.settings.delay);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << baud << " baud, mode " << c.mode << " protocol " << c.protocol);
    line_ = std::make_shared<test::UartLine>();
    host_.settings.protocol = c.protocol;
    host_.window.SetText("");
    const bool ack_nak = c.protocol == 1;
    const bool answered = ack_nak && c.mode != 3;

    std::string buffer, echo, expected;
    if (c.mode == 1) {
      for (const std::string& header : kHeaders) expected += WireLine(1, ack_nak, header, -1);
    }
    for (int i = 0; i < 3; ++i) {
      buffer += records[i] + '\x02';
      echo += records[i] + "\r\n";
      expected += WireLine(c.mode, ack_nak, records[i], i);
    }
    expected += EndMarker(c.mode);

    std::optional<test::AnsweringInstrument> instrument;
    if (answered) instrument.emplace(line_, Acknowledgement(c.mode));
    UploadJob job{buffer, c.mode, 1};
    auto run = Run(job);
    ASSERT_EQ(run.wait_for(20s), std::future_status::ready);
    instrument.reset();
    EXPECT_EQ(run.get(), UploadOutcome::kCompleted);
    EXPECT_EQ(host_.window.Text(), echo);
    EXPECT_EQ(line_->Baud(), baud);

    const std::vector<Arrival> arrived = line_->Arrived();
    EXPECT_EQ(Bytes(arrived), expected);
    // The line is silent from the time one byte has arrived until the next
    // one begins, a byte time before it arrives.
    const Clock::duration byte_time = test::UartLine::ByteTime(baud);
    auto silence = [&](const Arrival& before, const Arrival& after) {
      return after.at - byte_time - before.at;
    };
    std::vector<std::vector<Arrival>> lines = SplitLines(arrived);
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const Clock::duration pause = silence(lines[i - 1].back(), lines[i].front());
      if (!answered) {
        EXPECT_GE(pause, delay) << "before line " << i;
      }
    }
    if (c.mode == 3) {
      // The last line holds EOT, CR, LF: 100 ms between the EOT and the CR.
      ASSERT_FALSE(lines.empty());
      ASSERT_EQ(lines.back().size(), 3u);
      EXPECT_GE(silence(lines.back()[0], lines.back()[1]), 100ms);
    }
    EXPECT_EQ(line_->ReadsBegunWithOutputQueued(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Bauds, UartPacing, ::testing::Values(1200u, 2400u, 9600u),
                         [](const auto& param) { return std::to_string(param.param); });

// A line that takes longer on the wire than the read time-out is answered in
// time all the same: the time-out counts from the moment the line has left.
TEST_F(UartUpload, ASlowLineDoesNotEatIntoTheWaitForItsAnswer) {
  host_.settings.baudrate = BaudIndex(1200);
  host_.settings.timeout = 1;
  host_.settings.protocol = 1;
  const std::string record(130, 'x');  // 134 bytes on the wire: 1.12 s at 1200 baud
  test::AnsweringInstrument instrument(line_, Acknowledgement(2));
  auto run = Run(UploadJob{record + '\x02', 2, 0});
  ASSERT_EQ(run.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(run.get(), UploadOutcome::kCompleted);
  EXPECT_EQ(host_.Notices(),
            (std::vector<std::string>{"请先在全站仪上回车,然后在微机上回车!", "通讯结束"}));
}

// After 停止 at any moment, the echo lists exactly the records that reached the
// instrument whole, and the count says the same. Stop times sweep across
// the lines: in their writes, while they leave, in the delay after them.
class UartStop : public UartUpload, public ::testing::WithParamInterface<std::uint16_t> {};

TEST_P(UartStop, TheEchoListsExactlyTheRecordsTheInstrumentGotWhole) {
  const std::uint16_t mode = GetParam();
  host_.settings.baudrate = BaudIndex(9600);
  host_.settings.delay = 15;
  const std::string records[] = {"first record, thirty bytes lo", "second record, thirty bytes l",
                                 "third record, thirty bytes lon"};
  {
    std::string buffer, full;
    for (int i = 0; i < 3; ++i) {
      buffer += records[i] + '\x02';
      full += WireLine(mode, false, records[i], i);
    }
    full += EndMarker(mode);
    for (auto stop_after = 0ms; stop_after <= 190ms; stop_after += 7ms) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", stop after " << stop_after.count() << " ms");
      line_ = std::make_shared<test::UartLine>();
      cancel_ = std::make_unique<CancelToken>();
      host_.window.SetText("");
      std::atomic<std::size_t> counted = 0;
      std::promise<Clock::time_point> prompt_closed;
      host_.on_notice = [&](const std::string& text) {
        if (text == "请先在全站仪上回车,然后在微机上回车!") prompt_closed.set_value(Clock::now());
      };
      auto run = Run(UploadJob{buffer, mode, 0}, [&](std::size_t sent, std::size_t) { counted = sent; });
      std::this_thread::sleep_until(prompt_closed.get_future().get() + stop_after);
      cancel_->Cancel();
      ASSERT_EQ(run.wait_for(5s), std::future_status::ready);
      const UploadOutcome outcome = run.get();
      host_.on_notice = {};

      const std::string got = Bytes(line_->Arrived());
      ASSERT_EQ(got, full.substr(0, got.size())) << "nothing but the upload's bytes, in order";
      std::size_t whole = 0, end = 0;
      std::string echo;
      for (const std::string& record : records) {
        end += WireLine(mode, false, record, static_cast<int>(whole)).size();
        if (got.size() < end) break;
        echo += record + "\r\n";
        ++whole;
      }
      EXPECT_EQ(host_.window.Text(), echo);
      EXPECT_EQ(counted, whole);
      EXPECT_TRUE(outcome == UploadOutcome::kCompleted || outcome == UploadOutcome::kCancelled);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, UartStop, ::testing::Values(1, 2, 3),
                         [](const auto& param) { return "mode" + std::to_string(param.param); });

}  // namespace
}  // namespace pqv
