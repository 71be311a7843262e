// The words for the kind of a transfer, from the table of kinds, without the
// table's own types: for rooms that name kinds but build nothing of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pqv {

struct KindTitle {
  std::string english;  // UTF-8
  std::string chinese;
};

// A download by its transfer mode: "download TQX200/250", "下传 TQX200/250".
KindTitle DownloadTitle(int mode);
// An upload by its kind's name: "upload TQX100 coordinates", "上传 TQX100 坐标".
// A name the table does not know stands for itself.
KindTitle UploadTitle(std::string_view upload_kind);

// The transfer modes of the instruments, and the names of the upload kinds.
std::vector<int> DownloadModes();
std::vector<std::string> UploadKindNames();

}  // namespace pqv
