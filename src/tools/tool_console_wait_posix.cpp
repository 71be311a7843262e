/*
 * Waits on the input and an eventfd together, so that a Wake from another thread ends a poll that
 * has no timeout.
 */
#include "tools/tool_console_wait.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace pqv::cli {

ConsoleWait::ConsoleWait(int input_fd)
    : input_fd_(input_fd), wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

ConsoleWait::~ConsoleWait() {
  if (wake_ >= 0) close(static_cast<int>(wake_));
}

void ConsoleWait::Wake() {
  std::uint64_t one = 1;
  // Nothing reads the counter back, so the eventfd stays readable and every later ForLine returns
  // kWoken too.
  [[maybe_unused]] ssize_t ignored = ::write(static_cast<int>(wake_), &one, sizeof one);
}

ConsoleWait::End ConsoleWait::ForLine() {
  const int wake = static_cast<int>(wake_);
  for (;;) {
    pollfd fds[2] = {{input_fd_, POLLIN, 0}, {wake, POLLIN, 0}};
    int r = poll(fds, wake >= 0 ? 2 : 1, -1);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return End::kInputEnded;
    // Looked at before the input, so a wake wins over a typed line; without an eventfd it stays 0.
    if (fds[1].revents) return End::kWoken;
    char c = 0;
    ssize_t n = ::read(input_fd_, &c, 1);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return End::kInputEnded;
    if (c == '\n') return End::kLine;
  }
}

}  // namespace pqv::cli
