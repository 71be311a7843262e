// What an upload command does before the port is opened: builds the records
// of the window's text with the kind's builder, checking the text on the way.
#pragma once

#include <string>
#include <string_view>

#include "upload/upload_check.h"
#include "upload/upload_job.h"

namespace pqv {

// An upload record builder: the window's text in, the upload job out; the
// lines that cannot go as they stand are noted in *check when it is given.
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
