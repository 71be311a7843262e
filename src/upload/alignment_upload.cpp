/*
 * Builds the job in one walk over the text, writing each line as a record and, when a check is
 * given, reporting it there.
 */
#include "upload/alignment_upload.h"

#include <string>

#include "upload/record_writer.h"
#include "upload/upload_lines.h"

namespace pqv {

UploadJob BuildAlignmentUpload(std::string_view text, UploadCheck* check) {
  UploadJob job;
  job.buffer = WriteRecords([text](RecordWriter& out, UploadCheck* checking) {
    bool ended = false;  // by an empty record: what follows is never sent
    std::string record;
    WalkUploadLines(text, [&](const UploadTextLine& line) {
      record.assign(line.bytes);
      std::erase(record, '\r');
      out.Append(record);
      out.EndRecord();
      // The record is already written here, so a blank line stops only the checking: "A", "", "C"
      // gives three records, with A alone checked.
      if (!checking || ended) return;
      if (record.empty()) {
        ended = true;
        return;
      }
      std::string stored(line.as_stored);
      std::erase(stored, '\r');
      checking->Field(line, {"line", "该行"}, stored);
      checking->Taken();
    });
  }, check);
  job.header_flag = 0;
  job.mode = 3;
  return job;
}

}  // namespace pqv
