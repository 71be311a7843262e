// A download on a thread of its own, with the test playing the instrument on
// the master side of a pseudo-terminal that the download opens as COM1.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "serial/pseudo_terminal.h"
#include "serial/receive_thread.h"
#include "serial/testing/test_host.h"

namespace pqv::test {

using namespace std::chrono_literals;

inline std::string Bytes(const char* text, std::size_t n) { return std::string(text, n); }

class Download {
 public:
  explicit Download(std::uint16_t mode, std::int32_t protocol = 0, std::int32_t timeout = 1) : mode_(mode) {
    std::string reason;
    pty_ = PseudoTerminal::Create(&reason);
    EXPECT_TRUE(pty_) << reason;
    env_ = std::make_unique<ScopedEnv>("PQV120_COM1", pty_->SlavePath().c_str());
    host.settings.protocol = protocol;
    host.settings.timeout = timeout;
  }
  ~Download() {
    if (running_.valid()) {
      cancel.Cancel();
      running_.wait();
    }
  }

  void Start() {
    running_ = std::async(std::launch::async,
                          [this] { return ReceiveThreadProc(host, mode_, cancel, progress); });
  }
  ReceiveOutcome Finish() {
    // Far beyond any download of the tests, also under wine on a busy machine.
    if (running_.wait_for(30s) != std::future_status::ready) {
      ADD_FAILURE() << "the download does not end";
      cancel.Cancel();
    }
    return running_.get();
  }
  // Waits until the window holds text.
  bool WaitForText(const std::string& text) {
    for (int i = 0; i < 500; ++i) {
      if (host.window.Text() == text) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

  PseudoTerminal& Instrument() { return *pty_; }
  void HangUp() { pty_.reset(); }

  RecordingHost host;
  CancelToken cancel;
  ReceiveProgress progress;

 private:
  std::uint16_t mode_;
  std::unique_ptr<PseudoTerminal> pty_;
  std::unique_ptr<ScopedEnv> env_;
  std::future<ReceiveOutcome> running_;
};

}  // namespace pqv::test
