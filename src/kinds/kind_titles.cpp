/*
 * Turns rows of the tables of kinds into titles and plain lists of modes and names; a mode or name
 * without a row gets a title made from the value passed in.
 */
#include "kinds/kind_titles.h"

#include <cstdint>

#include "kinds/data_kinds.h"

namespace pqv {

KindTitle DownloadTitle(int mode) {
  const Instrument* instrument = FindInstrument(static_cast<std::uint16_t>(mode));
  // Mode 7, which has no row, becomes "download mode 7".
  const std::string name = instrument ? std::string(instrument->name) : "mode " + std::to_string(mode);
  return {"download " + name, "下传 " + name};
}

KindTitle UploadTitle(std::string_view upload_kind) {
  const UploadKind* kind = FindUploadKind(upload_kind);
  if (!kind) return {"upload " + std::string(upload_kind), "上传 " + std::string(upload_kind)};
  return {"upload " + std::string(kind->title), "上传 " + std::string(kind->chinese_title)};
}

std::vector<int> DownloadModes() {
  std::vector<int> modes;
  for (const Instrument& instrument : Instruments()) modes.push_back(instrument.mode);
  return modes;
}

std::vector<std::string> UploadKindNames() {
  std::vector<std::string> names;
  for (const UploadKind& kind : UploadKinds()) names.emplace_back(kind.name);
  return names;
}

}  // namespace pqv
