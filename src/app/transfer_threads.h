// The running downloads and uploads, each on a thread of its own with its own
// cancel token and progress. Owned and used by the user-interface thread only.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <thread>

#include "core/cancel_token.h"
#include "upload/transfer_status.h"

namespace pqv {

class TransferThreads {
 public:
  using Work = std::function<void(CancelToken& cancel)>;

  TransferThreads() = default;
  TransferThreads(const TransferThreads&) = delete;
  TransferThreads& operator=(const TransferThreads&) = delete;
  ~TransferThreads() { StopAll(); }

  // Runs work on a new thread, then finished on that thread. The transfer's
  // progress, where it has one, lives until the thread has been joined, so
  // that work may report to it. False when no thread can be started; work
  // does not run then.
  bool Start(Work work, std::function<void()> finished,
             std::unique_ptr<TransferStatus> status = nullptr);
  // Transfers whose work has not ended yet.
  std::size_t Running() const;
  // The progress of the running transfer started last of those that have one;
  // nullptr when none runs.
  // Valid until the next call that joins threads.
  const TransferStatus* Latest() const;
  // Asks every running transfer to stop, without waiting for it.
  void CancelAll();
  // Joins the threads whose work has ended.
  void JoinFinished();
  // Cancels every transfer and waits until each thread has ended. Whatever
  // the threads wait for on this thread must have been released first.
  void StopAll();

 private:
  struct Transfer {
    CancelToken cancel;
    std::unique_ptr<TransferStatus> status;
    std::atomic<bool> finished{false};
    std::thread thread;
  };
  std::list<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace pqv
