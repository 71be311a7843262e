// An upload whose settings do not match the instrument's: the failure says
// what the driver counted and which setting is likely wrong, as a download's
// time-out does; a sound upload, and a silent line, end without such a note.
#include <gtest/gtest.h>

#include <future>
#include <optional>

#include "serial/testing/test_host.h"
#include "serial/testing/uart_line.h"
#include "upload/send_thread.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;

struct Case {
  const char* what;
  std::uint16_t mode;
  LineSettings instrument;
  int port_parity;                // the settings' parity: 0 none, 1 odd, 2 even
  const char* answer;             // to every line the instrument gets; null: it says nothing
  UploadOutcome outcome;
  const char* last_notice;
  const char* cause;              // how the note ends; null: no note at all
};

constexpr LineSettings k9600{9600, 8, 0, 0};
constexpr LineSettings k1200{1200, 8, 0, 0};

const Case kCases[] = {
    // The instrument's ACK at an eighth of the port's rate comes as breaks
    // and garbage, which is no ACK.
    {"mode 2 at the wrong baud rate", 2, k1200, 0, "\x06", UploadOutcome::kAborted, "校验信息不正确",
     ": 波特率可能不对"},
    {"mode 1 at the wrong baud rate", 1, k1200, 0, "\x06\r\n", UploadOutcome::kAborted, "校验信息不正确",
     ": 波特率可能不对"},
    // An instrument that cannot read the port's odd-parity frames refuses
    // each line; its NAK fails the port's parity check.
    {"mode 2 NAKs at the wrong parity", 2, k9600, 1, "\x15", UploadOutcome::kAborted, "校验信息不正确",
     ": 校验位可能不对"},
    {"mode 2 with the right settings", 2, k9600, 0, "\x06", UploadOutcome::kCompleted, "通讯结束", nullptr},
    {"mode 1 with the right settings", 1, k9600, 0, "\x06\r\n", UploadOutcome::kCompleted, "通讯结束", nullptr},
    // Nothing came, so nothing was counted: the message stands alone.
    {"mode 2 to a silent instrument", 2, k9600, 0, nullptr, UploadOutcome::kAborted, "没收到应答信息", nullptr},
};

TEST(UploadLineErrors, AFailureAfterLineErrorsNamesTheLikelyCause) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    auto line = std::make_shared<test::UartLine>();
    line->SetInstrument(c.instrument);
    test::RecordingHost host;
    host.settings.baudrate = 3;  // 9600
    host.settings.parity = c.port_parity;
    host.settings.protocol = 1;
    host.settings.timeout = 1;
    std::optional<test::AnsweringInstrument> instrument;
    if (c.answer) instrument.emplace(line, c.answer);
    CancelToken cancel;
    auto run = std::async(std::launch::async, [&] {
      return SendThreadProc(host, UploadJob{"P1_+ 12.5\x02P2_+ 7\x02", c.mode, 0}, cancel, {}, test::OpenUart(line));
    });
    ASSERT_EQ(run.wait_for(20s), std::future_status::ready);
    instrument.reset();
    EXPECT_EQ(run.get(), c.outcome);

    const std::vector<std::string> notices = host.Notices(), details = host.Details();
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(), c.last_notice);
    for (std::size_t i = 0; i + 1 < details.size(); ++i) EXPECT_EQ(details[i], "") << notices[i];
    const std::string& note = details.back();
    if (!c.cause) {
      EXPECT_EQ(note, "");
      continue;
    }
    EXPECT_EQ(note.rfind("收到 ", 0), 0u) << note;
    EXPECT_TRUE(note.ends_with(c.cause)) << note;
  }
}

}  // namespace
}  // namespace pqv
