/*
 * Turns coordinate lines into records, sending the second number ahead of the first; a check, when
 * one is at work, is given the same parsed line just before its record is written.
 */
#include "upload/tqx250_coordinate_upload.h"

#include "core/numbers.h"
#include "upload/coordinate_line.h"
#include "upload/record_writer.h"
#include "upload/upload_lines.h"

namespace pqv {

UploadJob BuildTqx250CoordinateUpload(std::string_view text, UploadCheck* check) {
  UploadJob job;
  job.buffer = WriteRecords([text](RecordWriter& out, UploadCheck* checking) {
    WalkUploadLines(text, [&](const UploadTextLine& line) {
      CoordinateLine point = ParseCoordinateLine(line.bytes);
      // A line with any other number of commas leaves before the check, so its bytes cannot cause
      // a refusal.
      if (point.comma_count != 4) return;
      if (checking) CheckCoordinateLine(line, point, /*code_sent=*/false, *checking);
      out.Append("/Dg ");
      out.Append(FormatFixed(point.second, 3));
      out.Append(",");
      out.Append(FormatFixed(point.first, 3));
      out.Append(",");
      out.Append(FormatFixed(point.third, 3));
      out.Append(",");
      out.Append(point.name);
      out.EndRecord();
    });
  }, check);
  job.header_flag = 1;
  job.mode = 2;
  return job;
}

}  // namespace pqv
