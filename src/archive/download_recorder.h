// Keeps one download in the archive as it arrives: each byte is handed over
// before the window shows it, and a writer thread commits what has come at
// least every kCommitPeriod, so that a crash or kill loses at most that much.
// A busy or failing archive never holds the download up: the bytes wait in
// memory and go with the next commit.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "archive/archive.h"
#include "archive/archive_entry.h"
#include "archive/archive_store.h"
#include "core/download_tap.h"

namespace pqv::archive {

inline constexpr std::chrono::milliseconds kCommitPeriod{200};

class DownloadRecorder : public DownloadTap {
 public:
  // facts: all but the start time, which Began takes.
  DownloadRecorder(Archive& archive, TransferFacts facts);
  ~DownloadRecorder() override;
  DownloadRecorder(const DownloadRecorder&) = delete;
  DownloadRecorder& operator=(const DownloadRecorder&) = delete;

  void Began() override;
  void Received(char byte) override;
  // Commits the rest and closes the entry with the download's result. Does
  // nothing when the download never began.
  void Finish(const std::string& result);

  // The entry's id; 0 until Began made it.
  std::int64_t Id() const { return id_; }

 private:
  void WriteLoop();
  bool CommitPending();

  Archive& archive_;
  TransferFacts facts_;
  std::unique_ptr<ArchiveStore> store_;  // the writer thread's, once begun
  std::int64_t id_ = 0;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::string pending_;  // received, not committed yet
  bool stopping_ = false;
  std::thread writer_;
};

}  // namespace pqv::archive
