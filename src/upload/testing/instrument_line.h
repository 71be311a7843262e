// The instrument's end of a pseudo-terminal pair for the upload tests: COM1
// of the program is the slave device while it lives, and the test reads what
// the program sends and answers as the instrument would.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "serial/pseudo_terminal.h"
#include "serial/testing/test_host.h"

namespace pqv::test {

class InstrumentLine {
 public:
  InstrumentLine() : pty_(PseudoTerminal::Create(&reason_)) {
    if (!pty_) return;
    device_ = pty_->SlavePath();
    env_ = std::make_unique<ScopedEnv>("PQV120_COM1", device_.c_str());
  }

  bool Ready() const { return pty_ != nullptr; }
  const std::string& Reason() const { return reason_; }
  // The device the program opens as COM1.
  const std::string& Device() const { return device_; }

  // The next n bytes the program sends, or what came of them within five
  // seconds (a relayed line under wine on a busy machine can take more than one).
  std::string Take(std::size_t n) { return pty_->Read(n, std::chrono::seconds(5)); }
  // Everything that arrives within the given time (nothing, when all is well).
  std::string Rest(std::chrono::milliseconds within = std::chrono::milliseconds(30)) {
    return pty_->Read(std::size_t(1) << 20, within);
  }
  void Answer(const std::string& bytes) { pty_->Write(bytes); }

  // Bytes that wait in the line for the program, there before it reads.
  void Stray(const std::string& bytes) {
    const std::size_t before = pty_->WaitingAtSlave();
    pty_->Write(bytes);
    while (pty_->WaitingAtSlave() < before + bytes.size()) std::this_thread::yield();
  }
  // The instrument stops reading and the line's queue towards it is full.
  void Stall() { pty_->FillTowardsMaster(); }
  // The cable is pulled.
  void HangUp() { pty_->HangUp(); }

 private:
  std::string reason_;
  std::unique_ptr<PseudoTerminal> pty_;
  std::string device_;
  std::unique_ptr<ScopedEnv> env_;
};

}  // namespace pqv::test
