/*
 * Builds the lists of kind and mode names by walking the tables afresh on each call, so the
 * results keep table order and nothing is cached. The joined strings come from the same tables.
 * kLists pairs a name with the function that makes its list, and both ListNamed and ListNames walk
 * it, so an entry added there can be asked for and is also shown.
 */
#include "tools/tool_kind_lists.h"

#include "kinds/data_kinds.h"
#include "kinds/kind_titles.h"
#include "tools/cli_text_table.h"

namespace pqv::cli {

std::string OneOf(const std::vector<std::string>& words) {
  std::string joined;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // The separator goes in front of a word, so a single word stands alone and no words give "".
    // With three words, i = 1 takes the comma and i = 2, the last, the "or".
    if (i > 0) joined += tool::Say(i + 1 == words.size() ? text::kListOr : text::kListComma);
    joined += words[i];
  }
  return joined;
}

std::vector<std::string> ConvertKindNames() {
  std::vector<std::string> names;
  for (const DataKind& kind : DataKinds()) {
    if (kind.convert) names.emplace_back(kind.name);
  }
  return names;
}

std::vector<std::string> PointKindNames() {
  std::vector<std::string> names;
  for (PointKind kind : PointKinds()) names.emplace_back(kind->name);
  return names;
}

std::vector<std::string> UploadKindNamesInMode(std::uint16_t mode) {
  std::vector<std::string> names;
  for (const UploadKind& kind : UploadKinds()) {
    if (kind.mode == mode) names.emplace_back(kind.name);
  }
  return names;
}

std::vector<std::string> UploadKindsSendingAnEndRecordAlone() {
  std::vector<std::string> names;
  for (const UploadKind& kind : UploadKinds()) {
    // Preparing an empty text is the test itself: a kind counts when that leaves a question to
    // ask.
    if (!PrepareUpload(kind.build, "").question.empty()) names.emplace_back(kind.name);
  }
  return names;
}

std::vector<std::string> ModeNames() {
  std::vector<std::string> names;
  for (const Instrument& instrument : Instruments()) names.push_back(std::to_string(instrument.mode));
  return names;
}

std::string ModeChoices() {
  std::string choices;
  for (const std::string& mode : ModeNames()) choices += (choices.empty() ? "" : "|") + mode;
  return choices;
}

std::string ModesOfInstruments() {
  std::string modes;
  for (const Instrument& instrument : Instruments()) {
    if (!modes.empty()) modes += ", ";
    modes += std::to_string(instrument.mode) + " " + std::string(instrument.name);
  }
  return modes;
}

std::optional<std::uint16_t> ModeNamed(std::string_view text) {
  for (const Instrument& instrument : Instruments()) {
    // Compares with the decimal form instead of parsing, so "01" or " 1" names no mode.
    if (text == std::to_string(instrument.mode)) return instrument.mode;
  }
  return std::nullopt;
}

namespace {

struct NamedList {
  std::string_view name;
  std::vector<std::string> (*names)();
};
constexpr NamedList kLists[] = {
    {"convert-kinds", ConvertKindNames},
    {"point-kinds", PointKindNames},
    {"upload-kinds", UploadKindNames},
    {"modes", ModeNames},
};

}  // namespace

// *names is written only on a match; an unknown name leaves it as it was.
bool ListNamed(std::string_view what, std::vector<std::string>* names) {
  for (const NamedList& list : kLists) {
    if (list.name == what) {
      *names = list.names();
      return true;
    }
  }
  return false;
}

std::string ListNames() {
  std::string joined;
  for (const NamedList& list : kLists) joined += (joined.empty() ? "" : "|") + std::string(list.name);
  return joined;
}

}  // namespace pqv::cli
