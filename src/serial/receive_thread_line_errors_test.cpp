// A download whose settings do not match the instrument's: the time-out says
// what the driver counted and which setting is likely wrong.
#include <gtest/gtest.h>

#include <future>

#include "serial/line_check.h"
#include "serial/receive_thread.h"
#include "serial/testing/test_host.h"
#include "serial/testing/uart_line.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;

struct Outcome {
  ReceiveOutcome outcome;
  std::vector<std::string> notices, details;
};

// A PQV900 download at 9600 baud, 8 data bits, no parity, from an instrument set so.
Outcome Download(const LineSettings& instrument) {
  auto line = std::make_shared<test::UartLine>();
  line->SetInstrument(instrument);
  test::RecordingHost host;
  host.settings.baudrate = 3;
  host.settings.timeout = 1;
  CancelToken cancel;
  auto run = std::async(std::launch::async, [&] { return ReceiveThreadProc(host, 3, cancel, {}, test::OpenUart(line)); });
  while (line->Opened() == 0) std::this_thread::sleep_for(1ms);
  std::string text;
  for (int i = 0; i < 3; ++i) text += "+P" + std::to_string(i) + "  x+003568512 y+004921337 z+000048652\r\n";
  line->Answer(text + "\x04");
  EXPECT_EQ(run.wait_for(10s), std::future_status::ready);
  return {run.get(), host.Notices(), host.Details()};
}

TEST(DownloadLineErrors, AWrongBaudRateIsNamedBelowTheTimeOut) {
  const Outcome got = Download({1200, 8, 0, 0});
  EXPECT_EQ(got.outcome, ReceiveOutcome::kTimedOut);
  ASSERT_EQ(got.notices.size(), 2u);
  EXPECT_EQ(got.notices[1], kNoticeReceiveTimeout);
  const std::string& note = got.details[1];
  EXPECT_EQ(note.rfind("收到 ", 0), 0u) << note;
  EXPECT_NE(note.find("个中断"), std::string::npos) << note;
  EXPECT_EQ(note.substr(note.size() - std::string(": 波特率可能不对").size()), ": 波特率可能不对") << note;
}

TEST(DownloadLineErrors, TheRightSettingsEndWithoutANote) {
  const Outcome got = Download({9600, 8, 0, 0});
  EXPECT_EQ(got.outcome, ReceiveOutcome::kEndByte);
  EXPECT_EQ(got.notices, std::vector<std::string>{kPromptComputerFirst});
}

TEST(DownloadLineErrors, ATimeOutWithoutCountedErrorsStaysBare) {
  // Seven data bits with parity read as eight: no error a driver counts,
  // only the line check tells it; the end byte never comes.
  const Outcome got = Download({9600, 7, 2, 0});
  EXPECT_EQ(got.outcome, ReceiveOutcome::kTimedOut);
  ASSERT_EQ(got.notices.size(), 2u);
  EXPECT_EQ(got.details[1], "");
}

}  // namespace
}  // namespace pqv
