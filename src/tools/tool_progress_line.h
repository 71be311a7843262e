// The progress line of the command-line tool: one line on standard error,
// rewritten in place while a transfer runs, and only when standard error is a
// terminal. Messages and the echo reach the same terminal, so the line is
// cleared before each of them and drawn again after.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace pqv::cli {

// The bytes that put text in place of what the terminal line holds: back to
// the line's start, the text, and the rest of the line erased.
std::string RewrittenLine(std::string_view text);
// The bytes that leave the terminal line empty, the cursor at its start.
inline constexpr std::string_view kClearedLine = "\r\x1b[K";
// How often the line is drawn again: the seconds since a download's last
// byte count up one by one.
inline constexpr std::chrono::milliseconds kProgressLinePeriod{250};

class ProgressLine {
 public:
  // Draws on fd when fd is a terminal; otherwise never writes a byte.
  explicit ProgressLine(int fd);
  // Draws on fd, terminal or not, when draw is set.
  ProgressLine(int fd, bool draw);
  ~ProgressLine() { Stop(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Draws text() now and again every period, from a thread of its own, until
  // Stop. text is called with the line's lock held and must return quickly.
  void Follow(std::function<std::string()> text, std::chrono::milliseconds period);
  // Ends the following and clears the line. Safe to call more than once.
  void Stop();
  // Clears the line and draws nothing until the matching Resume: something
  // else goes on the terminal meanwhile. Pauses nest.
  void Pause();
  // Ends a pause; the line is drawn again at once after the last one.
  void Resume();

 private:
  void Draw();  // mutex_ held
  void Write(std::string_view bytes);

  const int fd_;
  const bool draw_;
  std::mutex mutex_;
  std::condition_variable stopping_changed_;
  std::function<std::string()> text_;
  bool stopping_ = false;
  int pauses_ = 0;
  std::string shown_;  // what the line holds now; empty when clear
  std::thread ticker_;
};

}  // namespace pqv::cli
