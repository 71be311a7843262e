/*
 * Words the notices about the archive and shows each kind at most once per Archive: an atomic flag
 * is exchanged first, so of several threads in trouble together only one reaches Tell.
 */
#include "archive/archive.h"

namespace pqv::archive {

void Archive::CannotWrite(const std::string& reason) {
  if (told_.exchange(true)) return;
  Tell(Speak(kNoticeCannotWrite) + "\n" + WithPath(reason));
}

std::string Archive::WithPath(const std::string& reason) const {
  return reason.starts_with(path_) ? reason : path_ + ": " + reason;
}

void Archive::Waiting(std::int64_t bytes) {
  if (told_waiting_.exchange(true)) return;
  Tell(Speak({"The disk is full: the transfer log keeps %1 bytes in memory and writes them when there is room again.",
              "磁盘已满: 传输记录的 %1 字节暂存在内存中, 有空间时写入。"},
             {std::to_string(bytes)}));
}

void Archive::KeptShort(const std::string& held) {
  if (told_short_.exchange(true)) return;
  // With no place set for the whole text, the notice says only what the entry holds.
  if (whole_text_at_.empty()) return Tell(Speak({"The transfer log %1.", "传输记录%1。"}, {held}));
  Tell(Speak({"The transfer log %1; the whole text is %2.", "传输记录%1。全文在%2。"}, {held, whole_text_at_}));
}

}  // namespace pqv::archive
