// Alignment upload (command 32787): road alignment and cross-section lines,
// already in the instrument's own format, sent one record per line.
#pragma once

#include <string_view>

#include "upload/upload_check.h"
#include "upload/upload_job.h"

namespace pqv {

// Every line becomes one record with its carriage returns taken out and
// nothing else changed; a blank line gives the empty record that ends the
// upload. Lines of any length are kept whole. Mode 3, header flag 0. A check
// (upload_check.h) is given every line that is sent: those before the first
// blank one.
UploadJob BuildAlignmentUpload(std::string_view text, UploadCheck* check = nullptr);

}  // namespace pqv
