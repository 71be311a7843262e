// The TQX100 download's handshake on a line that a UART paces.
#include <gtest/gtest.h>

#include <future>

#include "serial/receive_thread.h"
#include "serial/testing/test_host.h"
#include "serial/testing/uart_line.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;

// The ENQ and every ACK leave the port before the receiver waits for what
// answers them: on a slow line the wait would otherwise begin while the byte
// the instrument waits for is still queued.
TEST(UartDownload, EnqAndAcksLeaveBeforeTheWaitForTheAnswerBegins) {
  for (int baudrate : {0, 3}) {  // 1200 and 9600 baud
    SCOPED_TRACE(testing::Message() << "baud index " << baudrate);
    auto line = std::make_shared<test::UartLine>();
    test::RecordingHost host;
    host.settings.protocol = 1;
    host.settings.timeout = 2;
    host.settings.baudrate = baudrate;
    CancelToken cancel;
    auto run = std::async(std::launch::async, [&] {
      return ReceiveThreadProc(host, 1, cancel, {}, test::OpenUart(line));
    });
    EXPECT_EQ(line->TakeAfter(0, 1), "\x05");
    line->Answer("A\r\n");
    EXPECT_EQ(line->TakeAfter(1, 1), "\x06");
    line->Answer("B\r\n");
    EXPECT_EQ(line->TakeAfter(2, 1), "\x06");
    line->Answer("\x04");
    ASSERT_EQ(run.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(run.get(), ReceiveOutcome::kEndByte);
    EXPECT_EQ(host.window.Text(), "A\r\n\nB\r\n");
    EXPECT_EQ(line->Opened(), 1);
    EXPECT_EQ(line->ReadsBegunWithOutputQueued(), 0);
    EXPECT_EQ(host.Notices(), std::vector<std::string>{kPromptInstrumentFirst});
  }
}

}  // namespace
}  // namespace pqv
