#include "archive/archive.h"

namespace pqv::archive {

void Archive::CannotWrite(const std::string& reason) {
  if (told_.exchange(true)) return;
  Tell(Speak(kNoticeCannotWrite) + "\n" + WithPath(reason));
}

std::string Archive::WithPath(const std::string& reason) const {
  return reason.starts_with(path_) ? reason : path_ + ": " + reason;
}

}  // namespace pqv::archive
