/*
 * Passes bytes from one adding thread to one committing thread through fixed blocks. The lock
 * covers only changes and reads of the block list; published_ tells the reader how far the bytes
 * are ready.
 */
#include "archive/pending_bytes.h"

#include <algorithm>

namespace pqv::archive {

void PendingBytes::Add(char byte) {
  const std::size_t at = static_cast<std::size_t>(added_ % kBlockSize);
  if (at == 0) {
    auto block = std::make_unique<Block>();
    filling_ = block.get();
    std::lock_guard lock(mutex_);
    blocks_.push_back(std::move(block));
  }
  filling_->bytes[at] = byte;
  // The release pairs with the acquire in Uncommitted: whoever sees the new count also sees the
  // byte.
  published_.store(++added_, std::memory_order_release);
}

std::string PendingBytes::Uncommitted(std::uint64_t* until) {
  *until = published_.load(std::memory_order_acquire);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(*until - committed_));
  std::lock_guard lock(mutex_);
  for (std::uint64_t at = committed_; at < *until;) {
    // With 70000 bytes committed and the first block at 65536, reading starts in block 0 at offset
    // 4464.
    const std::size_t index = static_cast<std::size_t>((at - first_block_at_) / kBlockSize);
    const std::size_t offset = static_cast<std::size_t>((at - first_block_at_) % kBlockSize);
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(kBlockSize - offset, *until - at));
    bytes.append(blocks_[index]->bytes + offset, take);
    at += take;
  }
  return bytes;
}

void PendingBytes::Committed(std::uint64_t until) {
  committed_ = until;
  std::lock_guard lock(mutex_);
  // Blocks wholly committed go; the one being filled stays.
  while (blocks_.size() > 1 && committed_ - first_block_at_ >= kBlockSize) {
    blocks_.pop_front();
    first_block_at_ += kBlockSize;
  }
}

}  // namespace pqv::archive
