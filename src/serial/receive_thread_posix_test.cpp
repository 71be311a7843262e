// What only a POSIX line shows: a second descriptor on the device of a
// download, and a slave side whose queue towards the instrument is full.
#include "serial/receive_thread.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "serial/testing/download_line.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;
using test::Download;
using test::PortFree;

// True while a port is open on the device that fd (a descriptor of the test's
// own) is open on; works also after the line has hung up.
bool PortHeldOn(int fd) {
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) return true;
  flock(fd, LOCK_UN);
  return false;
}

TEST(Download, BrokenLineFailsWithThePortClosedBeforeTheMessage) {
  Download download(3);
  int probe = open(download.Instrument().SlavePath().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(probe, 0);
  bool held_during_message = true;
  download.host.on_notice = [&](const std::string& text) {
    if (text == kNoticeReceiveFailed) held_during_message = PortHeldOn(probe);
  };
  download.Instrument().Write("A\r\nB");
  download.Start();
  ASSERT_TRUE(download.WaitForText("A\r\n"));
  // Let the download take the B as well before the line goes.
  for (int quiet = 0; quiet < 5;) {
    int unread = 0;
    ioctl(probe, FIONREAD, &unread);
    quiet = unread == 0 ? quiet + 1 : 0;
    std::this_thread::sleep_for(20ms);
  }
  download.HangUp();
  EXPECT_EQ(download.Finish(), ReceiveOutcome::kReadFailed);
  EXPECT_EQ(download.host.Notices(), (std::vector<std::string>{kPromptComputerFirst, kNoticeReceiveFailed}));
  // Why, on the line below, in the system's words.
  EXPECT_TRUE(download.host.Details()[1].starts_with("系统信息: ")) << download.host.Details()[1];
  EXPECT_GT(download.host.Details()[1].size(), std::string("系统信息: ").size());
  EXPECT_FALSE(held_during_message);
  EXPECT_EQ(download.host.window.Text(), "A\r\nB");
  EXPECT_FALSE(download.host.window.ReadOnly());
  close(probe);
}


// The TQX100 reads nothing more (or the cable holds flow control): its ENQ or
// an ACK the line cannot take within the time-out ends the download with
// "通讯失败", and the line that came before the ACK is kept.
TEST(Download, AHandshakeTheLineCannotTakeFailsTheDownloadAndKeepsTheLines) {
  for (bool at_enq : {true, false}) {
    SCOPED_TRACE(at_enq ? "ENQ" : "ACK");
    Download download(1, 1);
    if (at_enq) download.Instrument().FillTowardsMaster();
    download.Start();
    if (!at_enq) {
      EXPECT_EQ(download.Instrument().Read(1, 1s), "\x05");
      download.Instrument().Write("A\r\n");
      EXPECT_EQ(download.Instrument().Read(1, 1s), "\x06");
      download.Instrument().FillTowardsMaster();
      download.Instrument().Write("B\r\nC");
    }
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(download.Finish(), ReceiveOutcome::kReadFailed);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms);  // the time-out
    EXPECT_EQ(download.host.Notices(),
              (std::vector<std::string>{kPromptInstrumentFirst, kNoticeReceiveFailed}));
    EXPECT_EQ(download.host.Details()[1], "") << "the time-out has no words of the system's";
    EXPECT_EQ(download.host.window.Text(), at_enq ? "" : "A\r\n\nB\r\n");
    EXPECT_FALSE(download.host.window.ReadOnly());
    EXPECT_TRUE(PortFree(download.Instrument().SlavePath()));
  }
}

}  // namespace
}  // namespace pqv
