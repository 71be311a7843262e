/*
 * Builds the English and Chinese title of a transfer's kind, and turns a search text into the keys
 * of the kinds whose title holds it. KindsTitled makes sample facts for each known instrument and
 * upload kind and runs them through TitleOfKind, so the search matches the same words that are
 * shown.
 */
#include "archive/kind_titles.h"

#include "kinds/data_kinds.h"

namespace pqv::archive {
namespace {

KindTitle DownloadTitle(int mode) {
  const Instrument* instrument = FindInstrument(static_cast<std::uint16_t>(mode));
  const std::string name = instrument ? std::string(instrument->name) : "mode " + std::to_string(mode);
  return {"download " + name, "下传 " + name};
}

KindTitle UploadTitle(const std::string& upload_kind) {
  // A kind not in the table keeps its raw name in both languages.
  const UploadKind* kind = FindUploadKind(upload_kind);
  if (!kind) return {"upload " + upload_kind, "上传 " + upload_kind};
  return {"upload " + std::string(kind->title), "上传 " + std::string(kind->chinese_title)};
}

// A download's title follows from its mode, an upload's from its kind alone.
std::string Key(const TransferFacts& facts) {
  const std::string which = facts.upload_kind.empty() ? std::to_string(facts.mode) : facts.upload_kind;
  // The bars on both sides keep mode 2 apart from mode 12: "|download 2|" is not found inside
  // "|download 12|".
  return "|" + facts.kind + " " + which + "|";
}

}  // namespace

KindTitle TitleOfKind(const TransferFacts& facts) {
  if (facts.kind == kKindDownload) return DownloadTitle(facts.mode);
  return UploadTitle(facts.upload_kind);
}

std::string KindsTitled(std::string_view text) {
  // find would match an empty text in each title, so it is answered with no keys.
  if (text.empty()) return "";
  std::string keys;
  auto add_if_titled = [&](const TransferFacts& facts) {
    const KindTitle title = TitleOfKind(facts);
    if (title.english.find(text) != std::string::npos || title.chinese.find(text) != std::string::npos) {
      keys += Key(facts);
    }
  };
  for (const Instrument& instrument : Instruments()) {
    TransferFacts facts;
    facts.kind = kKindDownload;
    facts.mode = instrument.mode;
    add_if_titled(facts);
  }
  for (const UploadKind& kind : UploadKinds()) {
    TransferFacts facts;
    facts.kind = kKindUpload;
    facts.upload_kind = std::string(kind.name);
    add_if_titled(facts);
  }
  return keys;
}

}  // namespace pqv::archive
