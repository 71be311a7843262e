// Lets another thread stop a running transfer: waits end early, and whatever
// was registered to be interrupted (the open port) is interrupted at once.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace pqv {

class CancelToken {
 public:
  void Cancel();
  bool Cancelled() const;

  // Waits up to ms milliseconds; returns false at once when cancelled.
  bool Sleep(std::chrono::milliseconds ms);

  // Runs interrupt on Cancel (at once if already cancelled). One at a time;
  // pass an empty function to unregister before the interrupted object goes.
  void SetInterrupt(std::function<void()> interrupt);

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool cancelled_ = false;
  std::function<void()> interrupt_;
};

}  // namespace pqv
