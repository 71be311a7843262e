// Keeps one transfer in the archive as it goes: each byte (a download's as
// it arrives, an upload's echo as each record goes out) is handed over
// before the window shows it, and a writer thread commits what has come at
// least every kCommitPeriod, so that a crash or kill loses at most that much.
// A busy or failing archive never holds the download up: the bytes wait in
// memory and go with the next commit.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "archive/archive.h"
#include "archive/archive_entry.h"
#include "archive/archive_store.h"
#include "archive/sha256.h"
#include "core/download_tap.h"

namespace pqv::archive {

inline constexpr std::chrono::milliseconds kCommitPeriod{200};

class TransferRecorder : public DownloadTap {
 public:
  // facts: all but the start time, which Began takes.
  TransferRecorder(Archive& archive, TransferFacts facts);
  ~TransferRecorder() override;
  TransferRecorder(const TransferRecorder&) = delete;
  TransferRecorder& operator=(const TransferRecorder&) = delete;

  void Began() override;
  void Received(char byte) override;
  // Commits the rest and closes the entry with the transfer's result (and an
  // upload's answers). Does nothing when the transfer never began.
  void Finish(const std::string& result, const std::string& answers = "");

  // The entry's id; 0 until Began made it.
  std::int64_t Id() const { return id_; }

 private:
  // Received bytes wait in blocks that never move: the receive thread
  // fills them and publishes its count, so that taking a byte costs no lock.
  static constexpr std::size_t kBlockSize = 64 * 1024;
  struct Block {
    char bytes[kBlockSize];
  };

  // An entry a full disk kept from closing at the transfer's end: closed
  // whole when there is room, or short, with what is written.
  struct ShortClosing {
    std::unique_ptr<ArchiveStore> store;
    std::int64_t id;
    std::string result, answers;
    std::int64_t ended_ms;
    std::string rest, digest;
    std::int64_t committed, received;
    bool Whole();
    void Short(Archive& archive);
  };

  void WriteLoop();
  // The bytes received and not committed yet, and the count they end at.
  std::string Uncommitted(std::uint64_t* until);
  void Committed(std::uint64_t until);
  bool CommitPending();

  Archive& archive_;
  TransferFacts facts_;
  std::unique_ptr<ArchiveStore> store_;  // the writer thread's, once begun
  std::int64_t id_ = 0;

  std::mutex mutex_;  // blocks_ and stopping_
  std::condition_variable wake_;
  std::deque<std::unique_ptr<Block>> blocks_;  // from the first not wholly committed
  std::atomic<std::uint64_t> published_{0};    // bytes received, all in blocks_
  std::uint64_t received_ = 0;                 // the receive thread's own count
  Block* filling_ = nullptr;                   // the receive thread's block
  std::uint64_t committed_ = 0;                // the writer's: bytes in the archive
  std::uint64_t first_block_at_ = 0;           // the writer's: offset of blocks_.front()
  Sha256 committed_hash_;                      // the writer's: of the bytes committed
  bool stopping_ = false;
  std::thread writer_;
};

}  // namespace pqv::archive
