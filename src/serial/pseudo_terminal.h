// A pseudo-terminal pair: the simulator and the tests play the instrument on
// the master side while the program opens the slave device as its serial port.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace pqv {

class PseudoTerminal {
 public:
  // Opens a new pair with the master in raw mode; nullptr on failure.
  static std::unique_ptr<PseudoTerminal> Create(std::string* reason);
  ~PseudoTerminal();

  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // The device path the program opens (for instance /dev/pts/7).
  const std::string& SlavePath() const { return slave_path_; }
  int MasterFd() const { return master_; }

  bool Write(const std::string& bytes);
  // Reads up to max bytes that arrive within the time-out; stops early once at
  // least `want` bytes have come. Returns what arrived (possibly nothing).
  std::string Read(std::size_t want, std::chrono::milliseconds timeout);

  // The line drops: the master side is closed, and every later read or write
  // on the slave side fails. Write and Read on this side then do nothing.
  void HangUp();
  // Fills the queue from the slave side to the master side, as an instrument
  // that reads nothing (or a cable holding flow control) leaves it: the next
  // write on the slave side finds no room until the master side reads.
  void FillTowardsMaster();
  // The bytes that wait on the slave side, written but not read yet there.
  std::size_t WaitingAtSlave() const;

 private:
  PseudoTerminal(int master, int keep_open, std::string slave_path);
  int master_;
  int keep_open_;  // a slave descriptor of our own, so the master never sees a hang-up
  std::string slave_path_;
  // On Windows: bytes from the master side that came in with a relay's answer
  // and wait for the next Read.
  mutable std::string arrived_;
};

}  // namespace pqv
