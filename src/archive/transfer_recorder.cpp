#include "archive/transfer_recorder.h"

#include <algorithm>

namespace pqv::archive {

TransferRecorder::TransferRecorder(Archive& archive, TransferFacts facts)
    : archive_(archive), facts_(std::move(facts)) {}

TransferRecorder::~TransferRecorder() {
  if (writer_.joinable()) Finish(kResultStopped);
}

void TransferRecorder::Began() {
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

void TransferRecorder::Received(char byte) {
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

std::string TransferRecorder::Uncommitted(std::uint64_t* until) {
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

void TransferRecorder::Committed(std::uint64_t until) {
  committed_ = until;
  std::lock_guard lock(mutex_);
  // Blocks wholly committed go; the one being filled stays.
  while (blocks_.size() > 1 && committed_ - first_block_at_ >= kBlockSize) {
    blocks_.pop_front();
    first_block_at_ += kBlockSize;
  }
}

bool TransferRecorder::CommitPending() {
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

void TransferRecorder::WriteLoop() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    wake_.wait_for(lock, kCommitPeriod, [this] { return stopping_; });
    lock.unlock();
    CommitPending();
    lock.lock();
  }
}

void TransferRecorder::Finish(const std::string& result, const std::string& answers) {
  if (!writer_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  writer_.join();
  // The rest goes with the closing, in one commit.
  std::uint64_t until = 0;
  const std::string rest = Uncommitted(&until);
  std::string error;
  // The bytes committed were hashed along the way; the rest joins them here.
  committed_hash_.Add(rest);
  const std::string digest = committed_hash_.HexDigest();
  const std::int64_t ended_ms = NowMs();
  if (store_->Close(id_, result, ended_ms, answers, &error, rest, digest)) return;
  if (!store_->FullSeen()) return archive_.CannotWrite(error);
  // The disk is full: the room kept beside the archive for this; else, in a
  // program that goes on, later; else the entry as far as it is written.
  if (store_->FreeReserve() && store_->Close(id_, result, ended_ms, answers, &error, rest, digest)) return;
  auto closing = std::make_shared<ShortClosing>(ShortClosing{std::move(store_), id_, result, answers, ended_ms, rest,
                                                             digest, static_cast<std::int64_t>(committed_),
                                                             static_cast<std::int64_t>(until)});
  if (LaterCloses* later = archive_.Later()) {
    archive_.Waiting(static_cast<std::int64_t>(rest.size()));
    later->Add([closing] { return closing->Whole(); }, [closing, this_archive = &archive_] { closing->Short(*this_archive); });
    return;
  }
  closing->Short(archive_);
}

bool TransferRecorder::ShortClosing::Whole() {
  std::string error;
  return store->Close(id, result, ended_ms, answers, &error, rest, digest);
}

void TransferRecorder::ShortClosing::Short(Archive& archive) {
  // With the transfer's own result and how much it received.
  Entry kept;
  kept.byte_count = committed;
  kept.received = received;
  std::string error;
  if (!store->Close(id, result, ended_ms, answers, &error, {}, "", received)) {
    return archive.CannotWrite(error);
  }
  archive.KeptShort(HeldText(kept));
}

}  // namespace pqv::archive
