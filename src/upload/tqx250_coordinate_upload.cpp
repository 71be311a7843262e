#include "upload/tqx250_coordinate_upload.h"

#include <string>

#include "core/numbers.h"
#include "upload/coordinate_line.h"
#include "upload/upload_lines.h"
#include "upload/upload_records.h"

namespace pqv {

UploadJob BuildTqx250CoordinateUpload(std::string_view text) {
  std::vector<std::string> records;
  for (const std::string& line : UploadLines(text)) {
    CoordinateLine point = ParseCoordinateLine(line);
    if (point.comma_count != 4) continue;
    records.push_back("/Dg " + FormatFixed(point.second, 3) + ',' +
                      FormatFixed(point.first, 3) + ',' + FormatFixed(point.third, 3) + ',' +
                      point.name);
  }
  UploadJob job;
  job.buffer = JoinRecords(records);
  job.header_flag = 1;
  job.mode = 2;
  return job;
}

}  // namespace pqv
