// TQX200/250 feature-code upload (command 32786): comma lists of feature codes
// become "/Dh " records.
#pragma once

#include <string_view>

#include "upload/upload_check.h"
#include "upload/upload_job.h"

namespace pqv {

// Every line that is not empty once its carriage returns are gone gives one
// record: "/Dh " and its first 40 codes, comma-separated. A code is a field
// with its spaces removed, cut to 14 bytes; empty codes are left out. A record
// can reach 603 bytes and is built whole. Mode 2, header flag 0. A check
// (upload_check.h) is given every code as it goes out.
UploadJob BuildFeatureCodeUpload(std::string_view text, UploadCheck* check = nullptr);

}  // namespace pqv
