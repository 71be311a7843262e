/*
 * Runs failed closings again in rounds on one thread, which the first Add starts. mutex_ guards
 * the list and ending_, while the attempts themselves run unlocked.
 */
#include "archive/later_closes.h"

namespace pqv::archive {

LaterCloses::~LaterCloses() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  // The thread has been joined, and it puts failed closings back before it ends, so the list is
  // complete and needs no lock.
  for (Closing& closing : waiting_) closing.give_up();
}

void LaterCloses::Add(std::function<bool()> attempt, std::function<void()> give_up) {
  std::lock_guard lock(mutex_);
  waiting_.push_back({std::move(attempt), std::move(give_up)});
  if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
}

std::size_t LaterCloses::Waiting() {
  std::lock_guard lock(mutex_);
  return waiting_.size();
}

void LaterCloses::Loop() {
  std::unique_lock lock(mutex_);
  while (!ending_) {
    wake_.wait_for(lock, kRetryPeriod, [this] { return ending_; });
    if (ending_) break;
    // Tried outside the lock, so that a closing may take its time; one
    // added meanwhile waits for the next round.
    std::vector<Closing> trying;
    trying.swap(waiting_);
    lock.unlock();
    std::vector<Closing> again;
    for (Closing& closing : trying) {
      if (!closing.attempt()) again.push_back(std::move(closing));
    }
    lock.lock();
    // Failed ones return to the front, ahead of those added during the round, which keeps the
    // order of adding.
    waiting_.insert(waiting_.begin(), std::make_move_iterator(again.begin()), std::make_move_iterator(again.end()));
  }
}

}  // namespace pqv::archive
