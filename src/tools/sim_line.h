// The instrument's end of the line for pqv120-sim: a pseudo-terminal whose
// device the program opens as its serial port.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/cancel_token.h"
#include "serial/pseudo_terminal.h"

namespace pqv::sim {

class SimLine {
 public:
  // Creates the pseudo-terminal, makes a symbolic link to its device at link
  // unless link is empty (an older link there is replaced, any other file is
  // not), and prints the device path as one line on standard output. With
  // baud above 0 every Send takes as long as on a line of that speed.
  // Waits end early once cancel is cancelled. nullptr with *error on failure.
  static std::unique_ptr<SimLine> Open(const std::string& link, std::uint32_t baud, CancelToken& cancel,
                                       std::string* error);
  ~SimLine();  // removes the link
  SimLine(const SimLine&) = delete;
  SimLine& operator=(const SimLine&) = delete;

  const std::string& Device() const { return pty_->SlavePath(); }

  // Sends bytes to the program, paced at the baud rate (ten bit times a
  // byte: start bit, eight data bits, stop bit). False when cancelled.
  bool Send(const std::string& bytes);
  // Waits for the program to send byte; other bytes are passed over. False
  // when cancelled.
  bool WaitFor(char byte);
  // What the program sends within the time, at most max bytes (returning as
  // soon as one has come); empty when nothing came. With no time, what has
  // come so far.
  std::string Receive(std::size_t max, std::chrono::milliseconds within);
  // Waits until the program has read everything sent: the bytes still in the
  // line would be lost when the simulator closes it. False when cancelled.
  bool WaitUntilRead();

  // Writes as much of bytes as the line takes now without waiting (with a
  // baud rate: as much as is due at it, the bytes before counted); returns how
  // many bytes that was. Call again soon for the rest.
  std::size_t SendWhatFits(std::string_view bytes);
  // The bytes sent that wait in the device for the program to read them
  // (bytes still on their way into its queue are not counted).
  std::size_t UnreadBytes() const;
  // Takes back every byte sent that the program has not read.
  void TakeBackUnread();
  // Lifts the exclusive use (TIOCEXCL) that a program gone without lifting
  // it, killed say, left on the device: the next program can open it again.
  void ReleaseExclusive();

  // The instrument stops reading: the line's queue towards it is filled, so
  // the program's next write finds no room.
  void Stall() { pty_->FillTowardsMaster(); }
  // The cable is pulled: the program's reads and writes fail from now on.
  void HangUp() { pty_->HangUp(); }

  // The program's openings and closings of the device, as the system reports
  // them from the time the line was made (the simulator's own do not count).
  enum class PortEvent { kOpened, kClosed };
  // False where the system does not report them.
  bool SeesPortEvents() const { return watch_ >= 0; }
  // Those that have happened since the last call, in order.
  std::vector<PortEvent> TakePortEvents();
  bool PortEventsPending() const;
  // Waits up to within for bytes from the program or a port event.
  void WaitForProgram(std::chrono::milliseconds within) const;

 private:
  SimLine(std::unique_ptr<PseudoTerminal> pty, int probe, std::string link, std::uint32_t baud,
          CancelToken& cancel);
  bool Write(const char* bytes, std::size_t n);
  std::size_t BytesDue(std::size_t n);

  std::unique_ptr<PseudoTerminal> pty_;
  int probe_;  // a descriptor of the device, to see what the program has not read
  std::string link_;
  std::uint32_t baud_;
  CancelToken& cancel_;
  int watch_ = -1;  // inotify descriptor watching the device, or -1
  // SendWhatFits at a baud rate: bytes sent since the line was last idle, and
  // when that was.
  std::chrono::steady_clock::time_point burst_start_{};
  std::size_t burst_sent_ = 0;
};

// The value of a --baud option: a whole number from 1 to 4,000,000.
bool ParseBaud(const std::string& text, std::uint32_t* baud);

}  // namespace pqv::sim
