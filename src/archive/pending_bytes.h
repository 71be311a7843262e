// Bytes that one thread hands over and a writer thread commits: they wait in
// blocks that never move; the handing thread fills them and publishes its
// count, so that handing a byte over costs no lock. A transfer's recorder
// keeps one for the bytes it receives and one for an upload's answers.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace pqv::archive {

class PendingBytes {
 public:
  // The handing thread's only call.
  void Add(char byte);
  // The writer's: the bytes handed over and not committed yet, and in
  // *until the count they end at.
  std::string Uncommitted(std::uint64_t* until);
  // The writer's: the bytes up to until are in the archive.
  void Committed(std::uint64_t until);
  std::uint64_t CommittedCount() const { return committed_; }

 private:
  static constexpr std::size_t kBlockSize = 64 * 1024;
  struct Block {
    char bytes[kBlockSize];
  };

  std::mutex mutex_;                           // blocks_
  std::deque<std::unique_ptr<Block>> blocks_;  // from the first not wholly committed
  std::atomic<std::uint64_t> published_{0};    // bytes handed over, all in blocks_
  std::uint64_t added_ = 0;                    // the handing thread's own count
  Block* filling_ = nullptr;                   // the handing thread's block
  std::uint64_t committed_ = 0;                // the writer's: bytes in the archive
  std::uint64_t first_block_at_ = 0;           // the writer's: offset of blocks_.front()
};

}  // namespace pqv::archive
