// Takes a BagIt bag of transfers (from another computer's archive) into
// this archive: the bag is checked first, whole (RFC 8493: bagit.txt, every
// payload file against manifest-sha256.txt and none left out of it, the tag
// manifest, Payload-Oxum); a bag that does not validate is refused, naming
// the file, and nothing is taken. Its transfers become entries marked with
// their origin; a transfer taken in before is passed over.
#pragma once

#include <string>

#include "archive/archive_store.h"

namespace pqv::archive {

struct BagTaken {
  int added = 0;
  int already = 0;  // taken in before
};

// dir and *error are UTF-8.
bool ImportBag(ArchiveStore& store, const std::string& dir, BagTaken* taken, std::string* error);

}  // namespace pqv::archive
