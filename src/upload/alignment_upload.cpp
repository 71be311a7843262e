#include "upload/alignment_upload.h"

#include <string>

#include "upload/upload_lines.h"
#include "upload/upload_records.h"

namespace pqv {

UploadJob BuildAlignmentUpload(std::string_view text) {
  std::vector<std::string> records = UploadLines(text);
  for (std::string& line : records) std::erase(line, '\r');
  UploadJob job;
  job.buffer = JoinRecords(records);
  job.header_flag = 0;
  job.mode = 3;
  return job;
}

}  // namespace pqv
