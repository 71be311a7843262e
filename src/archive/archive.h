// This program's archive of transfers: where it lives, and how the user
// hears, once, that it cannot be written. Shared by every transfer of the
// program; safe from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "archive/later_closes.h"

#include "core/language_text.h"

namespace pqv::archive {

// What the user is told, once, when the archive cannot be written; the
// transfer goes on without it.
inline constexpr Text kNoticeCannotWrite{"The transfer log cannot be written; the transfer goes on.",
                                         "传输记录无法写入,传输照常进行。"};
// What the user is told when a damaged archive file was moved aside.
inline constexpr Text kNoticeMovedAside{"The transfer log file is damaged; it was kept under a new name and a new log begun:",
                                        "传输记录文件已损坏,已改名保留,新的传输记录已开始:"};

class Archive {
 public:
  // tell shows a message (UTF-8) without waiting for the user.
  Archive(std::string path, std::function<void(const std::string& message)> tell)
      : path_(std::move(path)), tell_(std::move(tell)) {}

  const std::string& Path() const { return path_; }
  // Where the whole text of a transfer is besides the archive (the window,
  // a file), in the chosen language, for the user told that a full disk
  // kept its entry short.
  void SetWholeTextAt(std::string where) { whole_text_at_ = std::move(where); }
  // Tells the user, once, that a full disk kept an entry short (held: what
  // it holds) and where the whole text is.
  void KeptShort(const std::string& held);
  // The first call tells the user, with the reason, named by the archive's
  // path (once: a reason that begins with it keeps it); later ones are quiet.
  void CannotWrite(const std::string& reason);
  // The reason named by the archive's path once.
  std::string WithPath(const std::string& reason) const;
  // For a program that goes on after its transfers (the window): an entry a
  // full disk keeps from closing is closed later, when there is room again,
  // with every byte; only at the program's end is it kept short.
  void CloseLaterWhenFull() { later_ = std::make_unique<LaterCloses>(); }
  // nullptr unless CloseLaterWhenFull was called.
  LaterCloses* Later() { return later_.get(); }
  // Tells the user, once, that bytes wait in memory for room on the disk.
  void Waiting(std::int64_t bytes);
  void Tell(const std::string& message) {
    if (tell_) tell_(message);
  }

 private:
  std::string path_;
  std::function<void(const std::string&)> tell_;
  std::string whole_text_at_;
  std::atomic<bool> told_{false};
  std::atomic<bool> told_short_{false};
  std::atomic<bool> told_waiting_{false};
  // Last, so that what waits is given up while the rest is still there.
  std::unique_ptr<LaterCloses> later_;
};

}  // namespace pqv::archive
