// Helpers for the tests of the transfer threads: a host that records its
// messages, a scoped environment variable, and a check whether a port is free.
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/byte_text_window.h"
#include "core/transfer_host.h"
#include "serial/serial_port.h"

namespace pqv::test {

class RecordingHost : public TransferHost {
 public:
  ByteTextWindow window;
  CommSettings settings;
  // Runs inside the message box, on the thread that shows it, before the box
  // "is closed".
  std::function<void(const std::string& text)> on_notice;

  TextWindow& Window() override { return window; }
  void ShowNotice(const std::string& text) override { ShowNoticeWithDetail(text, ""); }
  void ShowNoticeWithDetail(const std::string& text, const std::string& detail) override {
    {
      std::lock_guard lock(mutex_);
      notices_.push_back(text);
      details_.push_back(detail);
    }
    if (on_notice) on_notice(text);
  }
  CommSettings Settings() const override { return settings; }

  std::vector<std::string> Notices() const {
    std::lock_guard lock(mutex_);
    return notices_;
  }
  std::vector<std::string> Details() const {
    std::lock_guard lock(mutex_);
    return details_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> notices_;
  std::vector<std::string> details_;
};

// Sets (or with nullptr removes) an environment variable until destroyed.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const char* value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old, had_ = true;
    Set(value);
  }
  ~ScopedEnv() { Set(had_ ? old_.c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Set(const char* value) {
#ifdef _WIN32
    _putenv_s(name_.c_str(), value ? value : "");  // "" removes it
#else
    if (value) setenv(name_.c_str(), value, 1);
    else unsetenv(name_.c_str());
#endif
  }

  std::string name_;
  std::string old_;
  bool had_ = false;
};

// Wine opens a serial port for a second handle where Windows refuses it, so
// under wine a port held by a transfer still looks free.
inline bool RunningUnderWine() {
#ifdef _WIN32
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
#else
  return false;
#endif
}

// True when a transfer could open the device now, i.e. nobody holds it.
inline bool PortFree(const std::string& device) {
  return SerialPort::Open(device, nullptr) != nullptr;
}

}  // namespace pqv::test
