// A started program with an instrument on COM1: a pseudo-terminal whose
// master side the test plays, with a short read time-out for the transfers.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/testing/shell_fixture.h"
#include "serial/pseudo_terminal.h"
#include "serial/testing/test_host.h"

namespace pqv::test {

class InstrumentTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    std::string reason;
    instrument_ = PseudoTerminal::Create(&reason);
    ASSERT_TRUE(instrument_) << reason;
    com1_ = std::make_unique<ScopedEnv>("PQV120_COM1", instrument_->SlavePath().c_str());
    ASSERT_TRUE(Start());
    CommSettings settings = View().Settings();
    settings.timeout = 1;
    settings.delay = 1;
    View().SetSettings(settings);
  }

  void TearDown() override {
    ShellTest::TearDown();  // the program first: it stops what still runs
    com1_.reset();
    instrument_.reset();
  }

  PseudoTerminal& Instrument() { return *instrument_; }

  // Starts the document afresh from these bytes, unmodified, as if opened.
  void Load(const std::string& bytes) {
    View().Window().SetText(bytes);
    Doc().SetModifiedFlag(false);
  }

  // Waits until a box with this text has been shown.
  bool WaitForMessage(const char* text) {
    return WaitFor([&] {
      for (const MessageBoxRequest& m : dialogs_.messages) {
        if (m.text == QString::fromUtf8(text)) return true;
      }
      return false;
    });
  }
  // What the program sends, once at least n bytes have come; the event loop
  // runs meanwhile, as the transfer needs it to.
  std::string WaitForWire(std::size_t n) {
    std::string wire;
    WaitFor([&] {
      wire += instrument_->Read(n - wire.size(), std::chrono::milliseconds(5));
      return wire.size() >= n;
    });
    return wire;
  }
  bool WaitUntilIdle() { return WaitFor([&] { return View().RunningTransfers() == 0; }); }

 private:
  std::unique_ptr<PseudoTerminal> instrument_;
  std::unique_ptr<ScopedEnv> com1_;
};

}  // namespace pqv::test
