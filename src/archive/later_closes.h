// The closings of entries that a full disk kept from closing when their
// transfer ended, tried again on a thread of their own while the program
// runs, so that the bytes waiting in memory are written when there is room
// again. What still waits when the program ends is given up: each closing
// does what it can then.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pqv::archive {

inline constexpr std::chrono::milliseconds kRetryPeriod{500};

class LaterCloses {
 public:
  LaterCloses() = default;
  ~LaterCloses();  // gives up what waits, in order
  LaterCloses(const LaterCloses&) = delete;
  LaterCloses& operator=(const LaterCloses&) = delete;

  // attempt is tried every kRetryPeriod until it returns true; give_up runs
  // instead when the program ends first.
  void Add(std::function<bool()> attempt, std::function<void()> give_up);
  // How many wait.
  std::size_t Waiting();

 private:
  struct Closing {
    std::function<bool()> attempt;
    std::function<void()> give_up;
  };
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Closing> waiting_;
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace pqv::archive
