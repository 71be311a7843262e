/*
 * Turns coordinate lines into point groups and hands them to the shared TQX100 stream builder,
 * which cuts, closes and pads the records.
 */
#include "upload/tqx100_coordinate_upload.h"

#include <string>

#include "upload/coordinate_line.h"
#include "upload/format_coordinate.h"
#include "upload/tqx100_record_stream.h"
#include "upload/upload_lines.h"

namespace pqv {
namespace {

// Counts the leading "_+" as well: "P1" gets eight spaces, and a name over ten bytes goes out
// whole.
constexpr std::size_t kNameTokenLength = 12;

std::string PointGroup(const CoordinateLine& point) {
  std::string group = "_+" + point.name;
  if (group.size() < kNameTokenLength) group.append(kNameTokenLength - group.size(), ' ');
  // The line holds east before north, so x takes its second number.
  group += "_ x" + FormatCoordinate(point.second);
  group += "_ y" + FormatCoordinate(point.first);
  group += "_ z" + FormatCoordinate(point.third);
  return group;
}

}  // namespace

UploadJob BuildTqx100CoordinateUpload(std::string_view text, UploadCheck* check) {
  return BuildTqx100Upload(text, check, /*header_flag=*/1,
                           [](const UploadTextLine& line, Tqx100RecordStream& stream, UploadCheck* checking) {
    if (const auto point = TakeCoordinateLine(line, /*code_sent=*/false, checking)) stream.Append(PointGroup(*point));
  });
}

}  // namespace pqv
