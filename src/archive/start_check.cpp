#include "archive/start_check.h"

#include "archive/archive.h"
#include "archive/archive_store.h"
#include "archive/verify_text.h"

namespace pqv::archive {

std::string CheckAtStart(const std::string& path, CheckDepth depth) {
  std::string moved_to, error, said;
  auto store = ArchiveStore::Open(path, &moved_to, &error);
  // An archive that cannot be written (a read-only disk) is checked all the same.
  bool missing = false, damaged = false;
  if (!store) store = ArchiveStore::OpenToRead(path, &error, &missing, &damaged);
  if (store) {
    const VerifyReport report = depth == CheckDepth::kWhole ? store->Verify() : store->CheckHead();
    if (report.state == VerifyReport::State::kDamaged) {
      store.reset();
      said = VerifyText(report);
      moved_to = ArchiveStore::MoveAside(path, &error);
      if (moved_to.empty()) said += "\n" + error;
    } else if (report.state != VerifyReport::State::kSound) {
      said = VerifyText(report);
    }
  }
  if (!store && damaged) {
    VerifyReport report;
    report.state = VerifyReport::State::kDamaged;
    report.detail = error;
    said = VerifyText(report);
  }
  if (!moved_to.empty()) said += (said.empty() ? "" : "\n") + Speak(kNoticeMovedAside) + "\n" + moved_to;
  store.reset();  // done with the file before the user is told
  return said;
}

}  // namespace pqv::archive
