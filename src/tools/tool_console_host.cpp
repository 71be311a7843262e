#include "tools/tool_console_host.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "tools/tool_progress_line.h"

namespace pqv::cli {
namespace {

void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nowhere to show it; the transfer goes on regardless
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

ConsoleHost::ConsoleHost(CommSettings settings, bool go_on, int input_fd, int output_fd)
    : settings_(settings),
      input_fd_(input_fd),
      output_fd_(output_fd),
      wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      go_on_(go_on) {}

ConsoleHost::~ConsoleHost() {
  if (wake_ >= 0) close(wake_);
}

void ConsoleHost::ShowNotice(const std::string& text) { ShowNoticeWithDetail(text, ""); }

void ConsoleHost::ShowNoticeWithDetail(const std::string& text, const std::string& detail) {
  const bool wait = !go_on_;
  std::string message = text + (wait ? "  [Enter]\n" : "\n");
  if (!detail.empty()) message += "  " + detail + "\n";
  if (progress_line_) progress_line_->Pause();
  WriteAll(output_fd_, message);
  if (wait) WaitForEnter();
  if (progress_line_) progress_line_->Resume();
}

void ConsoleHost::StopWaiting() {
  go_on_ = true;
  std::uint64_t one = 1;
  [[maybe_unused]] ssize_t ignored = ::write(wake_, &one, sizeof one);
}

void ConsoleHost::WaitForEnter() {
  for (;;) {
    pollfd fds[2] = {{input_fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
    int r = poll(fds, wake_ >= 0 ? 2 : 1, -1);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 || fds[1].revents || go_on_) return;
    char c = 0;
    ssize_t n = ::read(input_fd_, &c, 1);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      // The input has ended: nobody is left to press Enter.
      go_on_ = true;
      return;
    }
    if (c == '\n') return;
  }
}

}  // namespace pqv::cli
