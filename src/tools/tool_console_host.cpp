#include "tools/tool_console_host.h"

#include "tools/tool_io.h"
#include "tools/tool_progress_line.h"

namespace pqv::cli {

ConsoleHost::ConsoleHost(CommSettings settings, bool go_on, int input_fd, int output_fd)
    : settings_(settings),
      output_fd_(output_fd),
      enter_(input_fd),
      go_on_(go_on) {}

ConsoleHost::~ConsoleHost() = default;

void ConsoleHost::ShowNotice(const std::string& text) { ShowNoticeWithDetail(text, ""); }

void ConsoleHost::ShowNoticeWithDetail(const std::string& text, const std::string& detail) {
  const bool wait = !go_on_;
  std::string message = text + (wait ? "  [Enter]\n" : "\n");
  if (!detail.empty()) message += "  " + detail + "\n";
  if (progress_line_) progress_line_->Pause();
  WriteVisible(output_fd_, message, TextEncoding::kUtf8);  // nowhere to show it: the transfer goes on regardless
  if (wait) WaitForEnter();
  if (progress_line_) progress_line_->Resume();
}

void ConsoleHost::StopWaiting() {
  go_on_ = true;
  enter_.Wake();
}

void ConsoleHost::WaitForEnter() {
  // When the input has ended, nobody is left to press Enter.
  if (!go_on_ && enter_.ForLine() == ConsoleWait::End::kInputEnded) go_on_ = true;
}

}  // namespace pqv::cli
