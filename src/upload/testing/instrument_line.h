// The instrument's end of a pseudo-terminal pair for the upload tests: COM1
// of the program is the slave device while it lives, and the test reads what
// the program sends and answers as the instrument would.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "serial/pseudo_terminal.h"
#include "serial/testing/test_host.h"

namespace pqv::test {

class InstrumentLine {
 public:
  InstrumentLine() : pty_(PseudoTerminal::Create(&reason_)) {
    if (pty_) env_ = std::make_unique<ScopedEnv>("PQV120_COM1", pty_->SlavePath().c_str());
  }

  bool Ready() const { return pty_ != nullptr; }
  const std::string& Reason() const { return reason_; }
  // The device the program opens as COM1.
  const std::string& Device() const { return pty_->SlavePath(); }

  // The next n bytes the program sends, or what came of them within a second.
  std::string Take(std::size_t n) { return pty_->Read(n, std::chrono::seconds(1)); }
  // Everything that arrives within the given time (nothing, when all is well).
  std::string Rest(std::chrono::milliseconds within = std::chrono::milliseconds(30)) {
    return pty_->Read(std::size_t(1) << 20, within);
  }
  void Answer(const std::string& bytes) { pty_->Write(bytes); }

 private:
  std::string reason_;
  std::unique_ptr<PseudoTerminal> pty_;
  std::unique_ptr<ScopedEnv> env_;
};

}  // namespace pqv::test
