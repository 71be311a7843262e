#include "export/dat_points.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/language_text.h"
#include "core/numbers.h"
#include "core/utf8_text.h"
#include "export/found_points.h"
#include "export/text_file_scan.h"
#include "export/text_output_file.h"
#include "points/number_text.h"
#include "points/read_points.h"

namespace pqv {

ExportResult WriteDatFile(const std::vector<Point>& points, const std::string& path) {
  ExportResult result;
  TextOutputFile file;
  if (!file.Open(path, &result.message)) return result;
  std::string line;
  for (const Point& point : points) {
    line = point.name;
    line += ',';
    line += CodeField(point);
    line += ',';
    line += FormatFixed(point.east, 3);
    line += ',';
    line += FormatFixed(point.north, 3);
    line += ',';
    if (point.height) line += FormatFixed(*point.height, 3);
    line += "\r\n";
    file.Write(line);
    ++result.written;
  }
  result.ok = file.Close(&result.message);
  return result;
}

namespace {

// A line the points model refuses for its height alone ("48.275 m", "n/a"):
// its point, the height read as every import reads a height (a number in
// metres, or none), and the height's text in *height_text.
std::optional<FoundPoint> AllButItsHeight(std::string_view line, size_t number, std::string* height_text) {
  line = line.substr(0, line.find_first_of("\r\n"));
  std::vector<std::string_view> fields;
  for (size_t comma; (comma = line.find(',')) != std::string_view::npos; line.remove_prefix(comma + 1)) {
    fields.push_back(line.substr(0, comma));
  }
  fields.push_back(line);
  if (fields.size() != 5 || ReadNumberText(fields[4])) return std::nullopt;
  const std::optional<double> east = ReadNumberText(fields[2]), north = ReadNumberText(fields[3]);
  const size_t begin = fields[0].find_first_not_of(' ');
  if (!east || !north || begin == std::string_view::npos) return std::nullopt;
  FoundPoint point;
  point.where = Speak({"line %1", "第%1行"}, {std::to_string(number)});
  point.name = std::string(fields[0].substr(begin, fields[0].find_last_not_of(' ') - begin + 1));
  point.code = std::string(fields[1]);
  point.name_is_cp936 = point.code_is_cp936 = true;
  point.east = *east;
  point.north = *north;
  point.height = ReadHeightText(fields[4]);
  *height_text = std::string(fields[4]);
  return point;
}

}  // namespace

ImportResult ReadDatText(std::string_view bytes, const ImportOptions& options) {
  ImportResult result;
  constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
  std::string from_utf8;
  if (bytes.substr(0, 3) == kByteOrderMark) {
    if (!Utf8ToCp936(bytes.substr(3), &from_utf8)) {
      result.message = Speak({"the file begins with UTF-8's byte order mark, but its text is not UTF-8 or holds "
                              "characters code page 936 cannot show",
                              "文件以 UTF-8 的字节顺序标记开头，但其文字不是 UTF-8，或含有代码页 936 "
                              "无法表示的字符"});
      return result;
    }
    bytes = from_utf8;
  }
  const TextFileScan scan = ScanText(bytes);
  if (!scan.refusal.empty()) {
    result.message = scan.refusal;
    return result;
  }
  // The lines are those of ORTIQ coordinates: read as the points model reads them.
  PointSet set = ReadOrtiqPointSet(bytes);
  LineWriter writer(&result, options.strict_names);
  // The points kept without their heights, in the order of their lines.
  std::vector<std::pair<size_t, FoundPoint>> kept;
  for (const UnreadLine& unread : set.unread) {
    const std::string_view line = bytes.substr(std::min(unread.offset, bytes.size()));
    std::string height;
    if (std::optional<FoundPoint> point = AllButItsHeight(line, unread.line, &height)) {
      if (!point->height && !IsBlankText(height)) writer.NoHeight(*point, Shown(height, true));
      kept.emplace_back(unread.line, std::move(*point));
      continue;
    }
    // Named by the line's first field, where it has one.
    const std::string name(line.substr(0, line.find_first_of(",\r\n")));
    const std::string where = Speak({"line %1", "第%1行"}, {std::to_string(unread.line)}) +
                              (name.empty() || name.size() > 64 ? "" : " (" + Shown(name, true) + ")");
    writer.Problem(Speak({"%1: not imported: %2", "%1：未导入：%2"}, {where, unread.why}));
  }
  size_t next_kept = 0;
  auto write_kept_before = [&](size_t line) {
    for (; next_kept < kept.size() && kept[next_kept].first < line; ++next_kept) writer.Write(kept[next_kept].second);
  };
  for (const Point& point : set.points) {
    write_kept_before(point.line);
    FoundPoint found;
    found.where = Speak({"line %1", "第%1行"}, {std::to_string(point.line)});
    found.name = point.name;
    // The code's field whole, as every import has it: its control words are
    // kept, any other word is joined to the code and listed.
    found.code = CodeField(point);
    found.name_is_cp936 = found.code_is_cp936 = true;
    found.east = point.east;
    found.north = point.north;
    found.height = point.height;
    writer.Write(found);
  }
  write_kept_before(static_cast<size_t>(-1));
  if (scan.last_line_unended) writer.Problem(LastLineUnendedText(scan));
  writer.Finish();
  result.ok = true;
  return result;
}

}  // namespace pqv
