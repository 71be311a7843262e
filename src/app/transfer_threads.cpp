/*
 * Keeps one list entry per transfer, in starting order, until its thread has been joined. The
 * worker reports its end through the entry's atomic flag; the entry itself is removed later, by
 * JoinFinished or StopAll.
 */
#include "app/transfer_threads.h"

#include <system_error>

namespace pqv {

bool TransferThreads::Start(Work work, std::function<void()> finished,
                            std::unique_ptr<TransferStatus> status) {
  JoinFinished();
  auto transfer = std::make_unique<Transfer>();
  transfer->status = std::move(status);
  Transfer* running = transfer.get();
  try {
    // The raw pointer stays valid because the entry is on the heap and is erased only after the
    // join.
    transfer->thread = std::thread([running, work = std::move(work), finished = std::move(finished)] {
      work(running->cancel);
      // Set before the callback, so Running no longer counts this transfer there; a join may still
      // have to wait for the callback.
      running->finished = true;
      if (finished) finished();
    });
  } catch (const std::system_error&) {
    return false;  // the system has no thread to give
  }
  transfers_.push_back(std::move(transfer));
  return true;
}

std::size_t TransferThreads::Running() const {
  std::size_t running = 0;
  for (const auto& transfer : transfers_) running += transfer->finished ? 0 : 1;
  return running;
}

const TransferStatus* TransferThreads::Latest() const {
  for (auto it = transfers_.rbegin(); it != transfers_.rend(); ++it) {
    if (!(*it)->finished && (*it)->status) return (*it)->status.get();
  }
  return nullptr;
}

void TransferThreads::CancelAll() {
  for (const auto& transfer : transfers_) transfer->cancel.Cancel();
}

void TransferThreads::JoinFinished() {
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    if ((*it)->finished) {
      (*it)->thread.join();
      it = transfers_.erase(it);
    } else {
      ++it;
    }
  }
}

void TransferThreads::StopAll() {
  CancelAll();
  for (const auto& transfer : transfers_) transfer->thread.join();
  transfers_.clear();
}

}  // namespace pqv
