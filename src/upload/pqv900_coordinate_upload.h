// PQV900 coordinate upload (command 32781): one comma record per ORTIQ
// coordinate line.
#pragma once

#include <string_view>

#include "upload/upload_check.h"
#include "upload/upload_job.h"

namespace pqv {

// Every line with exactly four commas gives name "," E "," N "," H "," code,
// the numbers in their input order with four decimals. Mode 3, header flag 1.
// A check (upload_check.h) is given each point's name, code and three numbers.
UploadJob BuildPqv900CoordinateUpload(std::string_view text, UploadCheck* check = nullptr);

}  // namespace pqv
