// The kinds of the table of kinds as the tools name them: in the help texts
// and messages of pqv120-cli and pqv120-sim, and for the completion
// (pqv120-cli --list). Every list is made from the table, so that a new row
// reaches them all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pqv::cli {

// "a, b or c" in the user's language.
std::string OneOf(const std::vector<std::string>& words);

// The names of the kinds that convert ("tqx100", ...) and of the kinds that
// hold points (points and export --from), in table order; the upload kinds'
// are UploadKindNames (kinds/kind_titles.h).
std::vector<std::string> ConvertKindNames();
std::vector<std::string> PointKindNames();
// The upload kinds whose records go in mode, in table order.
std::vector<std::string> UploadKindNamesInMode(std::uint16_t mode);
// The upload kinds whose text with nothing to send still sends a record: an
// end record of their own.
std::vector<std::string> UploadKindsSendingAnEndRecordAlone();

// The transfer modes of the instruments: "1", "2", ...; "1|2|3" for a usage
// line; "1 TQX100, 2 TQX200/250, ..." to say which is which.
std::vector<std::string> ModeNames();
std::string ModeChoices();
std::string ModesOfInstruments();
// The mode that text names, or nullopt.
std::optional<std::uint16_t> ModeNamed(std::string_view text);

// For the completion: the list named what ("convert-kinds", "point-kinds",
// "upload-kinds", "modes") into *names; false for another name.
bool ListNamed(std::string_view what, std::vector<std::string>* names);
// Those names, joined by '|'.
std::string ListNames();

}  // namespace pqv::cli
