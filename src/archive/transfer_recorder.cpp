#include "archive/transfer_recorder.h"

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
  if (id_ != 0) bytes_.Add(byte);
}

void TransferRecorder::Answered(std::string_view bytes) {
  if (id_ == 0) return;
  for (char byte : bytes) answers_.Add(byte);
}

bool TransferRecorder::CommitPending() {
  std::uint64_t bytes_until = 0, answers_until = 0;
  const std::string bytes = bytes_.Uncommitted(&bytes_until);
  const std::string answers = answers_.Uncommitted(&answers_until);
  if (bytes.empty() && answers.empty()) return true;
  std::string error;
  // What cannot be written stays in its blocks for the next try.
  if (!store_->AppendBytes(id_, bytes, &error, answers)) {
    archive_.CannotWrite(error);
    return false;
  }
  committed_hash_.Add(bytes);
  bytes_.Committed(bytes_until);
  answers_.Committed(answers_until);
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

void TransferRecorder::Finish(const std::string& result) {
  if (!writer_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  writer_.join();
  // The rest goes with the closing, in one commit.
  std::uint64_t until = 0, answers_until = 0;
  const std::string rest = bytes_.Uncommitted(&until);
  const std::string rest_answers = answers_.Uncommitted(&answers_until);
  std::string error;
  // The bytes committed were hashed along the way; the rest joins them here.
  committed_hash_.Add(rest);
  const std::string digest = committed_hash_.HexDigest();
  const std::int64_t ended_ms = NowMs();
  if (store_->Close(id_, result, ended_ms, &error, rest, rest_answers, digest)) return;
  if (!store_->FullSeen()) return archive_.CannotWrite(error);
  // The disk is full: the room kept beside the archive for this; else, in a
  // program that goes on, later; else the entry as far as it is written.
  if (store_->FreeReserve() && store_->Close(id_, result, ended_ms, &error, rest, rest_answers, digest)) return;
  auto closing = std::make_shared<ShortClosing>(
      ShortClosing{std::move(store_), id_, result, ended_ms, rest, rest_answers, digest,
                   static_cast<std::int64_t>(bytes_.CommittedCount()), static_cast<std::int64_t>(until)});
  if (LaterCloses* later = archive_.Later()) {
    archive_.Waiting(static_cast<std::int64_t>(rest.size() + rest_answers.size()));
    later->Add([closing] { return closing->Whole(); }, [closing, this_archive = &archive_] { closing->Short(*this_archive); });
    return;
  }
  closing->Short(archive_);
}

bool TransferRecorder::ShortClosing::Whole() {
  std::string error;
  return store->Close(id, result, ended_ms, &error, rest, rest_answers, digest);
}

void TransferRecorder::ShortClosing::Short(Archive& archive) {
  // With the transfer's own result and how much it received; an upload's
  // few answers go with the closing as ever.
  Entry kept;
  kept.byte_count = committed;
  kept.received = received;
  std::string error;
  if (!store->Close(id, result, ended_ms, &error, {}, rest_answers, "", received)) {
    return archive.CannotWrite(error);
  }
  archive.KeptShort(HeldText(kept));
}

}  // namespace pqv::archive
