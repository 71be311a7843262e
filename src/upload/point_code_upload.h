// TQX100 point-code upload (command 32777): "number,text" lines become PCODE
// items in 128-byte records.
#pragma once

#include <string_view>

#include "upload/upload_check.h"
#include "upload/upload_job.h"

namespace pqv {

// Every line with a comma gives the item "_:", the code number (above 50 taken
// as 50, "%d" with zeros in front to three characters) and the code text (all
// after the first comma) in 10 bytes: cut, or filled with spaces. The stream
// ends with "_". Mode 1, header flag 0; an empty list still gives one record.
// A check (upload_check.h) is given the 10 bytes of each code text that go out.
UploadJob BuildPointCodeUpload(std::string_view text, UploadCheck* check = nullptr);

}  // namespace pqv
