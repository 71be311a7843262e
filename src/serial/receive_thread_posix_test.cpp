// What only a POSIX line shows: a second descriptor on the device of a download.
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
  EXPECT_FALSE(held_during_message);
  EXPECT_EQ(download.host.window.Text(), "A\r\nB");
  EXPECT_FALSE(download.host.window.ReadOnly());
  close(probe);
}

}  // namespace
}  // namespace pqv
