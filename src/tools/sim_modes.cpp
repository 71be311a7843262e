/*
 * Turns the table of instruments and upload kinds into the simulator's help texts, --mode check
 * and report names. Nothing here lists modes by hand, so a new table row appears in the overview
 * by itself.
 */
#include "tools/sim_modes.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/language_text.h"
#include "kinds/data_kinds.h"
#include "tools/cli_text_table.h"
#include "tools/tool_kind_lists.h"
#include "tools/tool_texts.h"

namespace pqv::sim {

std::string WithModes(const char* help) {
  return Say(Language::kEnglish, {help, help}, {cli::ModeChoices(), cli::ModesOfInstruments()});
}

std::string ModesAndTheirUploads() {
  // The column where the commands' summaries begin.
  constexpr std::size_t kColumn = 20;
  std::string lines;
  for (const Instrument& instrument : Instruments()) {
    std::string line = "  " + std::to_string(instrument.mode) + " " + std::string(instrument.name);
    std::string kinds;
    for (const std::string& kind : cli::UploadKindNamesInMode(instrument.mode)) {
      kinds += (kinds.empty() ? "" : ", ") + kind;
    }
    // "  1 TQX100" has 10 characters and is padded to 20; a row of 20 or more still gets one
    // space. Without kinds no trailing blanks are added.
    if (!kinds.empty()) line.resize(std::max(kColumn, line.size() + 1), ' ');
    lines += line + kinds + "\n";
  }
  return lines;
}

std::string TakeMode(const std::string& value, int* mode) {
  const std::optional<std::uint16_t> named = cli::ModeNamed(value);
  // *mode keeps its old value when the name is refused.
  if (!named) return tool::Say(cli::text::kModeNotOneOf, {value, cli::OneOf(cli::ModeNames())});
  *mode = *named;
  return "";
}

std::string InstrumentOfMode(int mode) {
  const Instrument* instrument = FindInstrument(static_cast<std::uint16_t>(mode));
  // A mode without an instrument still gets a readable name, such as "mode 7".
  return instrument ? std::string(instrument->name) : "mode " + std::to_string(mode);
}

}  // namespace pqv::sim
