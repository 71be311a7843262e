#include "export/dat_points.h"

#include "core/language_text.h"
#include "core/numbers.h"
#include "core/utf8_text.h"
#include "export/found_points.h"
#include "export/text_output_file.h"
#include "linework/control_words.h"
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
    line += point.code;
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

ImportResult ReadDatText(std::string_view bytes) {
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
  // The lines are those of ORTIQ coordinates: read as the points model reads them.
  PointSet set = ReadOrtiqPointSet(bytes);
  LineWriter writer(&result);
  for (const UnreadLine& unread : set.unread) {
    writer.Problem(Speak({"line %1: not imported: %2", "第%1行：未导入：%2"}, {std::to_string(unread.line), unread.why}));
  }
  for (const Point& point : set.points) {
    FoundPoint found;
    found.where = Speak({"line %1", "第%1行"}, {std::to_string(point.line)});
    found.name = point.name;
    found.code = point.code;
    // Control words after the code go through; other words stay behind as before.
    if (!point.code_words.empty() && ReadControlWords(point.code_words)) {
      found.code += " " + point.code_words;
    }
    found.name_is_cp936 = found.code_is_cp936 = true;
    found.east = point.east;
    found.north = point.north;
    found.height = point.height;
    writer.Write(found);
  }
  writer.Finish();
  result.ok = true;
  return result;
}

}  // namespace pqv
