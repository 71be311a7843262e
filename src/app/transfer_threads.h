// The running downloads and uploads, each on a thread of its own with its own
// cancel token. Owned and used by the user-interface thread only.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <thread>

#include "core/cancel_token.h"

namespace pqv {

class TransferThreads {
 public:
  using Work = std::function<void(CancelToken& cancel)>;

  TransferThreads() = default;
  TransferThreads(const TransferThreads&) = delete;
  TransferThreads& operator=(const TransferThreads&) = delete;
  ~TransferThreads() { StopAll(); }

  // Runs work on a new thread, then finished on that thread. False when no
  // thread can be started; work does not run then.
  bool Start(Work work, std::function<void()> finished);
  // Transfers whose work has not ended yet.
  std::size_t Running() const;
  // Joins the threads whose work has ended.
  void JoinFinished();
  // Cancels every transfer and waits until each thread has ended. Whatever
  // the threads wait for on this thread must have been released first.
  void StopAll();

 private:
  struct Transfer {
    CancelToken cancel;
    std::atomic<bool> finished{false};
    std::thread thread;
  };
  std::list<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace pqv
