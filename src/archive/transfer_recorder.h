// Keeps one transfer in the archive as it goes: each byte (a download's as
// it arrives, an upload's echo as each record goes out) is handed over
// before the window shows it, an upload's answers as the port reads them,
// and a writer thread commits what has come at least every kCommitPeriod, so
// that a crash or kill loses at most that much.
// A busy or failing archive never holds the download up: the bytes wait in
// memory and go with the next commit.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "archive/archive.h"
#include "archive/archive_entry.h"
#include "archive/archive_store.h"
#include "archive/pending_bytes.h"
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
  // What the instrument answered to an upload, as read; from one thread.
  void Answered(std::string_view bytes);
  // Commits the rest and closes the entry with the transfer's result. Does
  // nothing when the transfer never began.
  void Finish(const std::string& result);

  // The entry's id; 0 until Began made it.
  std::int64_t Id() const { return id_; }

 private:
  // An entry a full disk kept from closing at the transfer's end: closed
  // whole when there is room, or short, with what is written.
  struct ShortClosing {
    std::unique_ptr<ArchiveStore> store;
    std::int64_t id;
    std::string result;
    std::int64_t ended_ms;
    std::string rest, rest_answers, digest;
    std::int64_t committed, received;
    bool Whole();
    void Short(Archive& archive);
  };

  void WriteLoop();
  bool CommitPending();

  Archive& archive_;
  TransferFacts facts_;
  std::unique_ptr<ArchiveStore> store_;  // the writer thread's, once begun
  std::int64_t id_ = 0;

  PendingBytes bytes_, answers_;
  Sha256 committed_hash_;  // the writer's: of the bytes committed
  std::mutex mutex_;       // stopping_
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread writer_;
};

}  // namespace pqv::archive
