/*
 * Writes one record for each coordinate line that yields a point and skips the others.
 */
#include "upload/tqx250_coordinate_upload.h"

#include "core/numbers.h"
#include "upload/coordinate_line.h"
#include "upload/record_writer.h"
#include "upload/upload_lines.h"

namespace pqv {

UploadJob BuildTqx250CoordinateUpload(std::string_view text, UploadCheck* check) {
  return BuildLineUpload(text, check, /*mode=*/2, /*header_flag=*/1,
                         [](const UploadTextLine& line, RecordWriter& out, UploadCheck* checking) {
    const auto point = TakeCoordinateLine(line, /*code_sent=*/false, checking);
    if (!point) return;
    // North goes before east, the reverse of the line: "P7,KZ,512.3,1034.25,12" becomes "/Dg
    // 1034.250,512.300,12.000,P7".
    out.AppendRecord("/Dg ", {FormatFixed(point->second, 3), FormatFixed(point->first, 3),
                              FormatFixed(point->third, 3), point->name});
  });
}

}  // namespace pqv
