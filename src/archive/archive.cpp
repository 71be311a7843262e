#include "archive/archive.h"

namespace pqv::archive {

void Archive::CannotWrite(const std::string& reason) {
  if (told_.exchange(true)) return;
  Tell(Speak(kNoticeCannotWrite) + "\n" + reason);
}

}  // namespace pqv::archive
