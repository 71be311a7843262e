#include "upload/pqv900_coordinate_upload.h"

#include <string>

#include "core/numbers.h"
#include "upload/coordinate_line.h"
#include "upload/upload_lines.h"
#include "upload/upload_records.h"

namespace pqv {

UploadJob BuildPqv900CoordinateUpload(std::string_view text) {
  std::vector<std::string> records;
  for (const std::string& line : UploadLines(text)) {
    CoordinateLine point = ParseCoordinateLine(line);
    if (point.comma_count != 4) continue;
    records.push_back(point.name + ',' + FormatFixed(point.first, 4) + ',' +
                      FormatFixed(point.second, 4) + ',' + FormatFixed(point.third, 4) + ',' +
                      point.code);
  }
  UploadJob job;
  job.buffer = JoinRecords(records);
  job.header_flag = 1;
  job.mode = 3;
  return job;
}

}  // namespace pqv
