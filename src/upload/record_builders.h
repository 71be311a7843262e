// Every upload record builder: the window's text in, the upload job out.
#pragma once

#include <string>
#include <string_view>

#include "upload/alignment_upload.h"
#include "upload/feature_code_upload.h"
#include "upload/point_code_upload.h"
#include "upload/pqv900_coordinate_upload.h"
#include "upload/tqx100_coordinate_upload.h"
#include "upload/tqx250_coordinate_upload.h"

namespace pqv {

using UploadBuilder = UploadJob (*)(std::string_view text, UploadCheck* check);

// What an upload command has to send, once the builder has checked the text.
struct PreparedUpload {
  UploadJob job;
  std::string refusal;   // UTF-8; when not empty nothing may be sent and this is shown
  std::string question;  // UTF-8; when not empty the job goes only if the user says yes to it
};

// Builds the records of the text and checks it on the way: a line that cannot
// go as it stands is refused. A text with nothing to send is refused too,
// unless the upload sends a record all the same (the TQX100's end record):
// that is asked about (kSendOnlyEndRecord).
PreparedUpload PrepareUpload(UploadBuilder build, std::string_view text);

}  // namespace pqv
