// The instrument's end of the line for pqv120-sim: a pseudo-terminal whose
// device the program opens as its serial port.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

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
  // soon as one has come); empty when nothing came.
  std::string Receive(std::size_t max, std::chrono::milliseconds within);
  // Waits until the program has read everything sent: the bytes still in the
  // line would be lost when the simulator closes it. False when cancelled.
  bool WaitUntilRead();

 private:
  SimLine(std::unique_ptr<PseudoTerminal> pty, int probe, std::string link, std::uint32_t baud,
          CancelToken& cancel);
  bool Write(const char* bytes, std::size_t n);

  std::unique_ptr<PseudoTerminal> pty_;
  int probe_;  // a descriptor of the device, to see what the program has not read
  std::string link_;
  std::uint32_t baud_;
  CancelToken& cancel_;
};

}  // namespace pqv::sim
