#include "archive/archive.h"

namespace pqv::archive {

void Archive::CannotWrite(const std::string& reason) {
  if (told_.exchange(true)) return;
  Tell(std::string(kNoticeCannotWrite) + "\n" + reason);
}

void Archive::KeptShort(const std::string& held) {
  if (told_short_.exchange(true)) return;
  std::string text = "传输记录" + held + "。";
  if (!whole_text_at_.empty()) text += "全文在" + whole_text_at_ + "。";
  Tell(text);
}

}  // namespace pqv::archive
