// The chain's head kept outside the archive file: how many entries were
// sealed, the last one's chain hash and when. It is kept in a small file
// beside the archive and, where the program has them, in the user's
// settings, so that entries removed from the end, an emptied file or an
// older copy put back are found: the file alone can no longer say it is whole.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pqv::archive {

struct SealedHead {
  std::int64_t seals = 0;
  std::string hash;  // the chain hash of the entry sealed last
  std::int64_t sealed_ms = 0;
};

// "pqv120-archive-head 1", then "seals N", "hash HEX", "sealed MS", one a line.
std::string HeadText(const SealedHead& head);
// nullopt for anything else.
std::optional<SealedHead> HeadOfText(std::string_view text);

// The file beside the archive: "archive.sqlite.head".
std::string HeadFilePath(const std::string& archive_path);

// The user's settings, as the programs that have them hand them in at start
// (before any transfer): the head's text kept for an archive's path.
struct HeadCopy {
  std::function<std::string(const std::string& archive_path)> read;
  std::function<void(const std::string& archive_path, const std::string& text)> write;
};
void KeepHeadCopyIn(HeadCopy copy);

// The head kept for the archive at path: of the two places, the one that
// saw more seals. nullopt when neither holds one.
std::optional<SealedHead> KeptHead(const std::string& archive_path);
// A damaged archive moved aside to aside takes its head along: the new
// archive begins without one (the user was told of the damage).
void MoveHeadAside(const std::string& archive_path, const std::string& aside);
// Keeps head in both places; a place that cannot be written is left as it was.
void KeepHead(const std::string& archive_path, const SealedHead& head);

}  // namespace pqv::archive
