// The words the archive's list shows for the kind of a transfer:
// "下传 TQX200/250", "上传 TQX100 坐标" (in English "download TQX200/250",
// "upload TQX100 coordinates"). The list's search finds a transfer by these
// words too.
#pragma once

#include <string>
#include <string_view>

#include "archive/archive_entry.h"
#include "kinds/kind_titles.h"

namespace pqv::archive {

KindTitle TitleOfKind(const TransferFacts& facts);

// The kinds whose title holds text, in either language, each as
// "|download 2|" or "|upload pcode|" one after the other: what the store's
// search looks the kind of a transfer up in. Empty when text is empty.
std::string KindsTitled(std::string_view text);

}  // namespace pqv::archive
