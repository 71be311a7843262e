// TQX100 coordinate upload (command 32776): ORTIQ coordinate lines become
// point groups of the TQX100 coordinate stream in 128-byte records.
#pragma once

#include <string_view>

#include "upload/upload_check.h"
#include "upload/upload_job.h"

namespace pqv {

// Every line with exactly four commas gives the group "_+" name (spaces up to
// 12 bytes), "_ x" N, "_ y" E, "_ z" H; the stream ends with "_". Mode 1,
// header flag 1. Even a text without any point gives one record. A check
// (upload_check.h) is given each point's name and three numbers.
UploadJob BuildTqx100CoordinateUpload(std::string_view text, UploadCheck* check = nullptr);

}  // namespace pqv
