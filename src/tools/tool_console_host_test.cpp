/*
 * Runs the console host over real pipes in place of the terminal and reads back what it wrote. A
 * worker thread shows the message wherever the call is expected to block, so the test itself can
 * look on, type a line or stop the wait. A regression in the cases that must not wait shows as a
 * hang, not as a failed check.
 */
#include "tools/tool_console_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace pqv::cli {
namespace {

using namespace std::chrono_literals;

struct Pipe {
  // pipe stores two descriptors from the address of read_end on, so write_end must stay the member
  // right after it.
  int read_end = -1, write_end = -1;
#ifdef _WIN32
  Pipe() { EXPECT_EQ(_pipe(&read_end, 4096, _O_BINARY), 0); }
#else
  Pipe() { EXPECT_EQ(pipe(&read_end), 0); }
#endif
  ~Pipe() {
    if (read_end >= 0) close(read_end);
    if (write_end >= 0) close(write_end);
  }
  std::string Drain() {
    // read reports the end only once no write end is open; the -1 keeps the destructor from
    // closing it again.
    close(write_end);
    write_end = -1;
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(read_end, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }
};

TEST(ConsoleHost, MessageWaitsForEnterLikeTheBoxForOk) {
  Pipe input, output;
  ConsoleHost host(CommSettings{}, false, input.read_end, output.write_end);
  std::atomic<bool> returned = false;
  std::thread worker([&] {
    host.ShowNoticeWithDetail("通讯超时", "COM1 (/dev/ttyS0: Permission denied)");
    returned = true;
  });
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(returned);
  ASSERT_EQ(write(input.write_end, "x\n", 2), 2);
  worker.join();
  EXPECT_EQ(output.Drain(), "通讯超时  [Enter]\n  COM1 (/dev/ttyS0: Permission denied)\n");
}

TEST(ConsoleHost, GoesOnAtOnceWhenToldSoOrWhenNoInputIsLeft) {
  {
    Pipe input, output;
    ConsoleHost host(CommSettings{}, true, input.read_end, output.write_end);
    host.ShowNotice("通讯失败");  // would hang here if it waited
    EXPECT_EQ(output.Drain(), "通讯失败\n");
  }
  {
    Pipe input, output;
    // With no writer left the first wait meets the end of the input, which sets go_on_, so the
    // second notice does not wait.
    close(input.write_end);
    input.write_end = -1;
    ConsoleHost host(CommSettings{}, false, input.read_end, output.write_end);
    host.ShowNotice("a");
    host.ShowNotice("b");
  }
  {
    Pipe input, output;
    ConsoleHost host(CommSettings{}, false, input.read_end, output.write_end);
    std::thread worker([&] { host.ShowNotice("waiting"); });
    std::this_thread::sleep_for(50ms);
    host.StopWaiting();
    worker.join();
    host.ShowNotice("and no more waiting");
  }
}

}  // namespace
}  // namespace pqv::cli
