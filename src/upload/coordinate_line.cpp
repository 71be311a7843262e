#include "upload/coordinate_line.h"

#include <algorithm>

#include "core/numbers.h"

namespace pqv {
namespace {

// Skips spaces (0x20 only) from start, then takes the bytes up to the next
// space or comma.
std::string WordAt(std::string_view line, std::size_t start) {
  std::size_t begin = line.find_first_not_of(' ', start);
  if (begin == std::string_view::npos) return {};
  std::size_t end = line.find_first_of(" ,", begin);
  if (end == std::string_view::npos) end = line.size();
  return std::string(line.substr(begin, end - begin));
}

}  // namespace

CoordinateLine ParseCoordinateLine(std::string_view line) {
  CoordinateLine parsed;
  parsed.comma_count = static_cast<std::size_t>(std::count(line.begin(), line.end(), ','));
  if (parsed.comma_count != 4) return parsed;

  std::size_t commas[4];
  std::size_t position = 0;
  for (std::size_t& comma : commas) {
    comma = line.find(',', position);
    position = comma + 1;
  }
  parsed.name = WordAt(line, 0);
  parsed.code = WordAt(line, commas[0] + 1);
  parsed.first = ParseDouble(line.substr(commas[1] + 1));
  parsed.second = ParseDouble(line.substr(commas[2] + 1));
  parsed.third = ParseDouble(line.substr(commas[3] + 1));
  return parsed;
}

void CheckCoordinateLine(const UploadTextLine& line, const CoordinateLine& point, bool code_sent,
                         UploadCheck& check) {
  // A zero byte is left out of the line the record is built from; the line as
  // stored shows where it stood.
  CoordinateLine reparsed;
  const CoordinateLine* stored = &point;
  if (line.as_stored.size() != line.bytes.size()) {
    reparsed = ParseCoordinateLine(line.as_stored);
    stored = &reparsed;
  }
  check.Field(line, {"name", "点名"}, stored->name);
  if (code_sent) check.Field(line, {"code", "编码"}, stored->code);
  check.Number(line, {"east", "东坐标"}, point.first);
  check.Number(line, {"north", "北坐标"}, point.second);
  check.Number(line, {"height", "高程"}, point.third);
  check.Taken();
}

std::optional<CoordinateLine> TakeCoordinateLine(const UploadTextLine& line, bool code_sent, UploadCheck* check) {
  CoordinateLine point = ParseCoordinateLine(line.bytes);
  if (point.comma_count != 4) return std::nullopt;
  if (check) CheckCoordinateLine(line, point, code_sent, *check);
  return point;
}

}  // namespace pqv
