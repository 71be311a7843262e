/*
 * Keeps one terminal line up to date from a ticker thread while other threads pause, resume or
 * stop it. Each of them takes mutex_ before touching the state, and shown_ records what is on the
 * line, which decides whether there is anything to clear or redraw.
 */
#include "tools/tool_progress_line.h"

#include <unistd.h>

#include "tools/tool_io.h"

namespace pqv::cli {

std::string RewrittenLine(std::string_view text) {
  std::string bytes = "\r";
  bytes += text;
  bytes += "\x1b[K";
  return bytes;
}

ProgressLine::ProgressLine(int fd) : ProgressLine(fd, isatty(fd) == 1) {}

ProgressLine::ProgressLine(int fd, bool draw) : fd_(fd), draw_(draw) {}

void ProgressLine::Follow(std::function<std::string()> text, std::chrono::milliseconds period) {
  if (!draw_) return;
  std::lock_guard lock(mutex_);
  if (ticker_.joinable()) return;  // already following
  text_ = std::move(text);
  Draw();
  ticker_ = std::thread([this, period] {
    std::unique_lock held(mutex_);
    while (!stopping_changed_.wait_for(held, period, [this] { return stopping_; })) Draw();
  });
}

void ProgressLine::Stop() {
  {
    // Set under the lock, so the ticker cannot miss it between testing the flag and falling
    // asleep. The lock is released before the join, because the ticker needs it to wake and leave
    // its loop.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopping_changed_.notify_all();
  if (ticker_.joinable()) ticker_.join();
  std::lock_guard lock(mutex_);
  if (!shown_.empty()) Write(kClearedLine);
  shown_.clear();
  text_ = nullptr;
}

void ProgressLine::Pause() {
  std::lock_guard lock(mutex_);
  ++pauses_;
  if (!shown_.empty()) Write(kClearedLine);
  shown_.clear();
}

void ProgressLine::Resume() {
  std::lock_guard lock(mutex_);
  if (pauses_ > 0) --pauses_;
  Draw();
}

void ProgressLine::Draw() {
  if (!text_ || stopping_ || pauses_ > 0) return;
  std::string text = text_();
  // An unchanged text costs no write; Pause empties shown_, so the same text is drawn again after
  // it.
  if (text.empty() || text == shown_) return;
  Write(RewrittenLine(text));
  shown_ = std::move(text);
}

void ProgressLine::Write(std::string_view bytes) {
  // A line nobody can see is no reason to stop a transfer.
  WriteShown(fd_, bytes, TextEncoding::kUtf8);
}

}  // namespace pqv::cli
