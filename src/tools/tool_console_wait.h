// Waiting for the user to press Enter, in a way another thread can end. The
// platform variants live in tool_console_wait_posix.cpp and
// tool_console_wait_win32.cpp.
#pragma once

#include <cstdint>

namespace pqv::cli {

class ConsoleWait {
 public:
  enum class End { kLine, kInputEnded, kWoken };

  explicit ConsoleWait(int input_fd);
  ~ConsoleWait();
  ConsoleWait(const ConsoleWait&) = delete;
  ConsoleWait& operator=(const ConsoleWait&) = delete;

  // Reads the input up to the end of a line. kInputEnded when the input ends
  // or fails first; kWoken once Wake was called, now or at any time before.
  End ForLine();
  // Safe from any thread.
  void Wake();

 private:
  int input_fd_;
  std::intptr_t wake_;  // an eventfd on POSIX, an event handle on Windows
};

}  // namespace pqv::cli
