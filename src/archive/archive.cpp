#include "archive/archive.h"

namespace pqv::archive {

void Archive::CannotWrite(const std::string& reason) {
  if (told_.exchange(true)) return;
  Tell(Speak(kNoticeCannotWrite) + "\n" + reason);
}

void Archive::KeptShort(const std::string& held) {
  if (told_short_.exchange(true)) return;
  if (whole_text_at_.empty()) return Tell(Speak({"The transfer log %1.", "传输记录%1。"}, {held}));
  Tell(Speak({"The transfer log %1; the whole text is %2.", "传输记录%1。全文在%2。"}, {held, whole_text_at_}));
}

}  // namespace pqv::archive
