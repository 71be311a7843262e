#include "archive/download_recorder.h"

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
  if (!moved_to.empty()) archive_.Tell(std::string(kNoticeMovedAside) + "\n" + moved_to);
  if (store_) id_ = store_->Begin(facts_, &error);
  if (id_ == 0) {
    store_.reset();
    archive_.CannotWrite(archive_.Path() + ": " + error);
    return;
  }
  writer_ = std::thread([this] { WriteLoop(); });
}

void DownloadRecorder::Received(char byte) {
  if (id_ == 0) return;
  std::lock_guard lock(mutex_);
  pending_ += byte;
}

bool DownloadRecorder::CommitPending() {
  std::string bytes;
  {
    std::lock_guard lock(mutex_);
    bytes.swap(pending_);
  }
  if (bytes.empty()) return true;
  std::string error;
  if (store_->AppendBytes(id_, bytes, &error)) return true;
  // Kept for the next try, in front of what came meanwhile.
  {
    std::lock_guard lock(mutex_);
    pending_.insert(0, bytes);
  }
  archive_.CannotWrite(archive_.Path() + ": " + error);
  return false;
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
  std::string error;
  // An entry whose bytes could not all be written stays open; the next
  // program closes it as interrupted, with what it holds.
  if (!CommitPending()) return;
  if (!store_->Close(id_, result, NowMs(), "", &error)) archive_.CannotWrite(archive_.Path() + ": " + error);
}

}  // namespace pqv::archive
