#include "tools/tool_progress_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>

#include "serial/pseudo_terminal.h"
#include "tools/tool_console_host.h"

namespace pqv::cli {
namespace {

using namespace std::chrono_literals;

constexpr auto kNever = std::chrono::hours(1);  // no redraw of the ticker's own in a test

// A pipe that stands for the terminal; what reached it is read without blocking.
struct Terminal {
  int read_end = -1, write_end = -1;
  Terminal() {
    EXPECT_EQ(pipe(&read_end), 0);
    fcntl(read_end, F_SETFL, O_NONBLOCK);
  }
  ~Terminal() {
    close(read_end);
    close(write_end);
  }
  std::string Take() {
    std::string bytes;
    char buffer[256];
    ssize_t n;
    while ((n = read(read_end, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
  }
};

TEST(ProgressLine, RewritesInPlaceClearsForOthersAndAtTheEnd) {
  Terminal terminal;
  std::string text = "上传中: 0/2 条记录";
  {
    ProgressLine line(terminal.write_end, true);
    line.Follow([&] { return text; }, kNever);
    EXPECT_EQ(terminal.Take(), "\r上传中: 0/2 条记录\x1b[K");

    line.Pause();
    line.Pause();  // nested: the line is clear already
    EXPECT_EQ(terminal.Take(), "\r\x1b[K");
    text = "上传中: 1/2 条记录";
    line.Resume();
    EXPECT_EQ(terminal.Take(), "");  // one pause still holds it
    line.Resume();
    EXPECT_EQ(terminal.Take(), "\r上传中: 1/2 条记录\x1b[K");
    line.Resume();  // nothing new to show
    EXPECT_EQ(terminal.Take(), "");

    // A shorter text leaves nothing of the longer one behind.
    text = "下传";
    line.Pause();
    line.Resume();
    EXPECT_EQ(terminal.Take(), "\r\x1b[K\r下传\x1b[K");

    line.Stop();
    EXPECT_EQ(terminal.Take(), "\r\x1b[K");
    line.Pause();
    line.Resume();
  }
  EXPECT_EQ(terminal.Take(), "");  // stopped for good, also by going
  EXPECT_EQ(RewrittenLine("abc"), "\rabc\x1b[K");
}

TEST(ProgressLine, FollowsTheTextOnItsOwn) {
  Terminal terminal;
  std::atomic<int> calls = 0;
  ProgressLine line(terminal.write_end, true);
  line.Follow([&] { return "下传中: 距上个字节 " + std::to_string(++calls) + " 秒"; }, 5ms);
  std::string shown;
  for (int i = 0; i < 400 && shown.find("距上个字节 3 秒") == std::string::npos; ++i) {
    std::this_thread::sleep_for(5ms);
    shown += terminal.Take();
  }
  EXPECT_TRUE(shown.starts_with("\r下传中: 距上个字节 1 秒\x1b[K\r下传中: 距上个字节 2 秒\x1b[K"
                                "\r下传中: 距上个字节 3 秒\x1b[K"))
      << shown;
  line.Stop();
  // Another redraw may have come between the last look and the stop; the
  // stop clears the line after it.
  EXPECT_TRUE((shown + terminal.Take()).ends_with("秒\x1b[K\r\x1b[K"));
}

TEST(ProgressLine, WritesOnlyToATerminal) {
  Terminal pipe;
  {
    ProgressLine line(pipe.write_end);
    line.Follow([] { return std::string("上传中: 0/1 条记录"); }, 1ms);
    std::this_thread::sleep_for(20ms);
    line.Pause();
    line.Resume();
  }
  EXPECT_EQ(pipe.Take(), "");

  std::string reason;
  auto pty = PseudoTerminal::Create(&reason);
  ASSERT_TRUE(pty) << reason;
  int slave = open(pty->SlavePath().c_str(), O_WRONLY | O_NOCTTY);
  ASSERT_GE(slave, 0);
  {
    ProgressLine line(slave);
    line.Follow([] { return std::string("P"); }, kNever);
  }
  EXPECT_EQ(pty->Read(9, 1s), "\rP\x1b[K\r\x1b[K");
  close(slave);
}

TEST(ProgressLine, AMessageOfTheHostClearsTheLineAndItComesBackAfter) {
  Terminal terminal;
  ConsoleHost host(CommSettings{}, true, 0, terminal.write_end);
  ProgressLine line(terminal.write_end, true);
  host.SetProgressLine(&line);
  line.Follow([] { return std::string("上传中: 3/3 条记录, 约剩 0:00"); }, kNever);
  host.ShowNotice("通讯结束");
  line.Stop();
  EXPECT_EQ(terminal.Take(),
            "\r上传中: 3/3 条记录, 约剩 0:00\x1b[K"
            "\r\x1b[K通讯结束\n"
            "\r上传中: 3/3 条记录, 约剩 0:00\x1b[K"
            "\r\x1b[K");
}

}  // namespace
}  // namespace pqv::cli
