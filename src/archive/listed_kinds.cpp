/*
 * Finds a transfer's title from its facts, and lists the keys of the known kinds whose title
 * contains a search text.
 */
#include "archive/listed_kinds.h"

namespace pqv::archive {

KindTitle TitleOfKind(const TransferFacts& facts) {
  return facts.kind == kKindDownload ? DownloadTitle(facts.mode) : UploadTitle(facts.upload_kind);
}

std::string KindsTitled(std::string_view text) {
  if (text.empty()) return "";
  std::string keys;
  // A download's title follows from its mode, an upload's from its kind alone.
  auto add_if_titled = [&](const KindTitle& title, const std::string& key) {
    // A match in either language is enough, and find compares bytes, so upper and lower case
    // differ.
    if (title.english.find(text) != std::string::npos || title.chinese.find(text) != std::string::npos) {
      keys += "|" + key + "|";
    }
  };
  for (int mode : DownloadModes()) add_if_titled(DownloadTitle(mode), std::string(kKindDownload) + " " + std::to_string(mode));
  for (const std::string& name : UploadKindNames()) add_if_titled(UploadTitle(name), std::string(kKindUpload) + " " + name);
  return keys;
}

}  // namespace pqv::archive
