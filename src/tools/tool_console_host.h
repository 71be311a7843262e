// The transfer host of the command-line tool: a plain byte-buffer window, and
// messages on standard error that wait for Enter as the message box waits for
// its OK button.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "core/byte_text_window.h"
#include "core/transfer_host.h"
#include "tools/tool_console_wait.h"

namespace pqv::cli {

class ProgressLine;

class ConsoleHost : public TransferHost {
 public:
  // Messages are written to output_fd; unless go_on is set, each then waits
  // for a line (or the end) on input_fd.
  ConsoleHost(CommSettings settings, bool go_on, int input_fd = 0, int output_fd = 2);
  ~ConsoleHost() override;
  ConsoleHost(const ConsoleHost&) = delete;
  ConsoleHost& operator=(const ConsoleHost&) = delete;

  TextWindow& Window() override { return window_; }
  void ShowNotice(const std::string& text) override;
  void ShowNoticeWithDetail(const std::string& text, const std::string& detail) override;
  CommSettings Settings() const override { return settings_; }

  // The progress line on the same terminal: cleared before each message and
  // kept clear while the message waits. Set before the transfer starts.
  void SetProgressLine(ProgressLine* line) { progress_line_ = line; }

  // The text received so far.
  std::string Text() const { return window_.Text(); }

  // Hands each text added at the end of the window on to follow as well, on
  // the transfer's thread. Set before the transfer starts.
  void FollowAppends(std::function<void(const std::string&)> follow) {
    window_.follow = std::move(follow);
  }

  // Safe from any thread: a message that waits for Enter, and every later
  // one, goes on at once.
  void StopWaiting();

 private:
  void WaitForEnter();

  struct FollowedWindow : ByteTextWindow {
    void AppendAtEnd(const std::string& text) override {
      ByteTextWindow::AppendAtEnd(text);
      if (follow) follow(text);
    }
    std::function<void(const std::string&)> follow;
  };

  FollowedWindow window_;
  CommSettings settings_;
  int output_fd_;
  ConsoleWait enter_;
  ProgressLine* progress_line_ = nullptr;
  std::atomic<bool> go_on_;
};

}  // namespace pqv::cli
