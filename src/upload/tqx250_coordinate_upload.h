// TQX200/250 coordinate upload (command 32780): one "/Dg " record per ORTIQ
// coordinate line.
#pragma once

#include <string_view>

#include "upload/upload_check.h"
#include "upload/upload_job.h"

namespace pqv {

// Every line with exactly four commas gives "/Dg " N "," E "," H "," name, the
// numbers with three decimals; the code is not sent. Mode 2, header flag 1.
// A check (upload_check.h) is given each point's name and three numbers.
UploadJob BuildTqx250CoordinateUpload(std::string_view text, UploadCheck* check = nullptr);

}  // namespace pqv
