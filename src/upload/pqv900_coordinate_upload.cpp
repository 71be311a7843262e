/*
 * Formats each coordinate line that parses into a comma record, inside a callback that
 * BuildLineUpload runs over the whole text twice.
 */
#include "upload/pqv900_coordinate_upload.h"

#include "core/numbers.h"
#include "upload/coordinate_line.h"
#include "upload/record_writer.h"
#include "upload/upload_lines.h"

namespace pqv {

UploadJob BuildPqv900CoordinateUpload(std::string_view text, UploadCheck* check) {
  return BuildLineUpload(text, check, /*mode=*/3, /*header_flag=*/1,
                         [](const UploadTextLine& line, RecordWriter& out, UploadCheck* checking) {
    const auto point = TakeCoordinateLine(line, /*code_sent=*/true, checking);
    // A line skipped here adds nothing in either walk, so the counted size still matches.
    if (!point) return;
    out.AppendRecord("", {point->name, FormatFixed(point->first, 4), FormatFixed(point->second, 4),
                          FormatFixed(point->third, 4), point->code});
  });
}

}  // namespace pqv
