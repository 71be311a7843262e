#include "archive/download_recorder.h"

#include <algorithm>

namespace pqv::archive {

DownloadRecorder::DownloadRecorder(Archive& archive, TransferFacts facts)
    : archive_(archive), facts_(std::move(facts)) {}

DownloadRecorder::~DownloadRecorder() {
  if (writer_.joinable()) Finish(kResultStopped);
}

void DownloadRecorder::Began() {
  facts_.started_ms = NowMs();
  std::string moved_to, error;
  store_ = ArchiveStore::Open(archive_.Path(), &moved_to, &error);
  if (!moved_to.empty()) archive_.Tell(Speak(kNoticeMovedAside) + "\n" + moved_to);
  if (store_) id_ = store_->Begin(facts_, &error);
  if (store_) store_->LeaveCheckpointsToOpen();
  if (id_ == 0) {
    store_.reset();
    archive_.CannotWrite(error);
    return;
  }
  writer_ = std::thread([this] { WriteLoop(); });
}

void DownloadRecorder::Received(char byte) {
  if (id_ == 0) return;
  const std::size_t at = static_cast<std::size_t>(received_ % kBlockSize);
  if (at == 0) {
    auto block = std::make_unique<Block>();
    filling_ = block.get();
    std::lock_guard lock(mutex_);
    blocks_.push_back(std::move(block));
  }
  filling_->bytes[at] = byte;
  published_.store(++received_, std::memory_order_release);
}

std::string DownloadRecorder::Uncommitted(std::uint64_t* until) {
  *until = published_.load(std::memory_order_acquire);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(*until - committed_));
  std::lock_guard lock(mutex_);
  for (std::uint64_t at = committed_; at < *until;) {
    const std::size_t index = static_cast<std::size_t>((at - first_block_at_) / kBlockSize);
    const std::size_t offset = static_cast<std::size_t>((at - first_block_at_) % kBlockSize);
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(kBlockSize - offset, *until - at));
    bytes.append(blocks_[index]->bytes + offset, take);
    at += take;
  }
  return bytes;
}

void DownloadRecorder::Committed(std::uint64_t until) {
  committed_ = until;
  std::lock_guard lock(mutex_);
  // Blocks wholly committed go; the one being filled stays.
  while (blocks_.size() > 1 && committed_ - first_block_at_ >= kBlockSize) {
    blocks_.pop_front();
    first_block_at_ += kBlockSize;
  }
}

bool DownloadRecorder::CommitPending() {
  std::uint64_t until = 0;
  const std::string bytes = Uncommitted(&until);
  if (bytes.empty()) return true;
  std::string error;
  // What cannot be written stays in its blocks for the next try.
  if (!store_->AppendBytes(id_, bytes, &error)) {
    archive_.CannotWrite(error);
    return false;
  }
  committed_hash_.Add(bytes);
  Committed(until);
  return true;
}

void DownloadRecorder::WriteLoop() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    wake_.wait_for(lock, kCommitPeriod, [this] { return stopping_; });
    lock.unlock();
    CommitPending();
    lock.lock();
  }
}

void DownloadRecorder::Finish(const std::string& result) {
  if (!writer_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  writer_.join();
  // The rest goes with the closing, in one commit. An entry whose bytes
  // cannot all be written stays open; the next program closes it as
  // interrupted, with what it holds.
  std::uint64_t until = 0;
  const std::string rest = Uncommitted(&until);
  std::string error;
  // The bytes committed were hashed along the way; the rest joins them here.
  committed_hash_.Add(rest);
  const std::string digest = committed_hash_.HexDigest();
  if (!store_->Close(id_, result, NowMs(), "", &error, rest, digest)) {
    archive_.CannotWrite(error);
  }
}

}  // namespace pqv::archive
