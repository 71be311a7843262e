/*
 * Turns comma-separated coordinate lines into one continuous stream of point groups, which is cut
 * into records regardless of where a group ends.
 */
#include "upload/tqx100_coordinate_upload.h"

#include <string>

#include "upload/coordinate_line.h"
#include "upload/format_coordinate.h"
#include "upload/tqx100_record_stream.h"
#include "upload/upload_lines.h"

namespace pqv {
namespace {

constexpr std::size_t kNameTokenLength = 12;

std::string PointGroup(const CoordinateLine& point) {
  std::string group = "_+" + point.name;
  // The "_+" counts towards the 12 bytes, so names under 10 bytes are padded and longer ones stay
  // whole.
  if (group.size() < kNameTokenLength) group.append(kNameTokenLength - group.size(), ' ');
  // The axes are swapped: "P7,KZ,512.3,1034.25,12" gives x+001034250 and y+000512300.
  group += "_ x" + FormatCoordinate(point.second);
  group += "_ y" + FormatCoordinate(point.first);
  group += "_ z" + FormatCoordinate(point.third);
  return group;
}

}  // namespace

UploadJob BuildTqx100CoordinateUpload(std::string_view text, UploadCheck* check) {
  UploadJob job;
  job.buffer = WriteRecords([text](RecordWriter& out, UploadCheck* checking) {
    Tqx100RecordStream stream(out);
    if (checking) checking->UseFieldMark(kTqx100FieldMark);
    WalkUploadLines(text, [&](const UploadTextLine& line) {
      CoordinateLine point = ParseCoordinateLine(line.bytes);
      if (point.comma_count != 4) return;
      if (checking) CheckCoordinateLine(line, point, /*code_sent=*/false, *checking);
      stream.Append(PointGroup(point));
    });
    // Needed even without any point, since it writes the closing "_" and fills the record with
    // spaces.
    stream.Finish();
  }, check);
  job.header_flag = 1;
  job.mode = 1;
  return job;
}

}  // namespace pqv
