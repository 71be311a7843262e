/*
 * Shares a lasting cancelled flag between threads, waking sleepers and calling the registered
 * interrupt. The interrupt runs with the mutex held, so SetInterrupt cannot return while Cancel is
 * running one, and the interrupt must not call back into the token, which would deadlock.
 */
#include "core/cancel_token.h"

namespace pqv {

void CancelToken::Cancel() {
  std::lock_guard lock(mutex_);
  cancelled_ = true;
  if (interrupt_) interrupt_();
  changed_.notify_all();
}

bool CancelToken::Cancelled() const {
  std::lock_guard lock(mutex_);
  return cancelled_;
}

bool CancelToken::Sleep(std::chrono::milliseconds ms) {
  std::unique_lock lock(mutex_);
  // The predicate catches a cancel made before the wait and ignores spurious wake-ups.
  return !changed_.wait_for(lock, ms, [this] { return cancelled_; });
}

void CancelToken::SetInterrupt(std::function<void()> interrupt) {
  std::lock_guard lock(mutex_);
  interrupt_ = std::move(interrupt);
  if (cancelled_ && interrupt_) interrupt_();
}

}  // namespace pqv
