// Writes chosen transfers of the archive as a BagIt bag (RFC 8493), to carry
// them to another computer as they are, with their seals: written into a
// folder beside the bag's and moved into place when complete; a bag (or
// anything else) already at that name is never replaced.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/archive_store.h"

namespace pqv::archive {

struct BagWritten {
  int transfers = 0;
  int left_open = 0;  // transfers still running, not in the bag
};

// ids: the transfers, in this order. software names the program for
// bag-info.txt. False with *error (UTF-8) when nothing was written.
bool WriteBag(ArchiveStore& store, const std::vector<std::int64_t>& ids, const std::string& dir,
              const std::string& software, BagWritten* written, std::string* error);

}  // namespace pqv::archive
