/*
 * Turns each coordinate line with four commas into one record, moving the code from second place
 * to last.
 */
#include "upload/pqv900_coordinate_upload.h"

#include "core/numbers.h"
#include "upload/coordinate_line.h"
#include "upload/record_writer.h"
#include "upload/upload_lines.h"

namespace pqv {

UploadJob BuildPqv900CoordinateUpload(std::string_view text, UploadCheck* check) {
  UploadJob job;
  // WriteRecords runs this lambda twice, first to count and then to write, so both runs must
  // append the same bytes; the check is null in the second.
  job.buffer = WriteRecords([text](RecordWriter& out, UploadCheck* checking) {
    WalkUploadLines(text, [&](const UploadTextLine& line) {
      CoordinateLine point = ParseCoordinateLine(line.bytes);
      if (point.comma_count != 4) return;
      if (checking) CheckCoordinateLine(line, point, /*code_sent=*/true, *checking);
      out.Append(point.name);
      out.Append(",");
      out.Append(FormatFixed(point.first, 4));
      out.Append(",");
      out.Append(FormatFixed(point.second, 4));
      out.Append(",");
      out.Append(FormatFixed(point.third, 4));
      out.Append(",");
      out.Append(point.code);
      out.EndRecord();
    });
  }, check);
  job.header_flag = 1;
  job.mode = 3;
  return job;
}

}  // namespace pqv
