// What a check of the archive found, in words for the user.
#pragma once

#include <string>

#include "archive/archive_store.h"

namespace pqv::archive {

// One line: the archive sound with its count, the first entry changed, where
// entries were removed, or the damage.
std::string VerifyText(const VerifyReport& report);

}  // namespace pqv::archive
