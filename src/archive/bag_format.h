// The parts of a BagIt bag (RFC 8493) that writing and reading one share:
// the names of its files, its tag files' "Label: value" lines, and the
// facts file each transfer has beside its bytes in data/.
//
//   bagit.txt, bag-info.txt, manifest-sha256.txt, tagmanifest-sha256.txt
//   data/transfer-000012.bytes      the bytes as received (or echoed)
//   data/transfer-000012.facts.txt  time, kind, mode, port, settings,
//                                   result, note, seal ... ("Label: value")
//   data/transfer-000012.upload-text, .records, .answers   (uploads)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "archive/archive_entry.h"

namespace pqv::archive {

inline constexpr const char* kBagDeclaration = "bagit.txt";
inline constexpr const char* kBagInfo = "bag-info.txt";
inline constexpr const char* kBagManifest = "manifest-sha256.txt";
inline constexpr const char* kBagTagManifest = "tagmanifest-sha256.txt";

// "data/transfer-000012" and the endings of its files.
std::string TransferStem(std::int64_t id);
inline constexpr const char* kBytesEnding = ".bytes";
inline constexpr const char* kFactsEnding = ".facts.txt";
inline constexpr const char* kUploadTextEnding = ".upload-text";
inline constexpr const char* kRecordsEnding = ".records";
inline constexpr const char* kAnswersEnding = ".answers";

using TagLines = std::vector<std::pair<std::string, std::string>>;

// "Label: value" lines, LF-terminated. Values are UTF-8; a control byte
// or "%" in a value is written as %XX, so that every value is one line and
// reads back byte for byte.
std::string TagText(const TagLines& lines);
// nullopt when a line is not "Label: value".
std::optional<TagLines> TagLinesOf(std::string_view text);
// The first value of label, or nullopt.
std::optional<std::string> TagValue(const TagLines& lines, std::string_view label);

// A transfer's facts file, and back (nullopt when a fact is missing or not
// a number where one must be). The seal is the entry's chain hash in the
// archive it comes from.
std::string FactsText(const Entry& entry);
std::optional<Entry> EntryOfFacts(std::string_view text);

// A manifest's path as RFC 8493 writes it (LF, CR and % percent-encoded), and back.
std::string ManifestPath(std::string_view path);
std::string PathOfManifest(std::string_view encoded);

}  // namespace pqv::archive
