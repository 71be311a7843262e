/*
 * Turns the bytes of a CSV code table into entries, and converts between such tables and plain
 * feature-code text. ReadCodeTable does the main work, and both the file reader and the built-in
 * table go through it. It settles the encoding once, takes the first line with content as header
 * or data, then checks line by line: a bad line becomes a problem and reading goes on, while a bad
 * table sets the error. Words are compared in UTF-8, but codes and layers are stored in code page
 * 936 to match the points' codes.
 */
#include "linework/code_table.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <set>

#include "core/language_text.h"
#include "core/utf8_path.h"
#include "core/utf8_text.h"

namespace pqv {
namespace {

// A header may hold columns of other names; they become kOther and their fields are passed over.
enum class Column { kCode, kKind, kLayer, kColour, kOther };

// Words are compared as UTF-8, ASCII letters in lower case.
std::string Lower(std::string text) {
  // Only the bytes A to Z change. The bytes of a Chinese character in UTF-8 all lie above ASCII,
  // so they stay as they are.
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

std::string Trimmed(std::string_view text) {
  const size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return "";
  // The early return above guarantees a character to keep, so find_last_not_of finds one here.
  return std::string(text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1));
}

// The fields of a CSV line: commas between them, a field in double quotes may
// hold commas and doubled quotes.
std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        // Two quotes inside a quoted field stand for one, and the second is skipped: "a""b" gives
        // a"b.
        field += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      // Trimming happens after the quotes are gone, so blanks at the ends of a quoted field are
      // dropped too.
      fields.push_back(Trimmed(field));
      field.clear();
    } else {
      field += c;
    }
  }
  // No comma follows the last field, so it is added here. "围墙,线,," therefore gives four fields,
  // the last two empty.
  fields.push_back(Trimmed(field));
  return fields;
}

Column ColumnNamed(const std::string& utf8) {
  const std::string word = Lower(utf8);
  if (word == "编码" || word == "code" || word == "代码" || word == "特征码") return Column::kCode;
  if (word == "类型" || word == "kind" || word == "type") return Column::kKind;
  if (word == "图层" || word == "layer") return Column::kLayer;
  if (word == "颜色" || word == "colour" || word == "color") return Column::kColour;
  return Column::kOther;
}

// Leaves *kind untouched when the word is unknown.
bool KindNamed(const std::string& utf8, CodeKind* kind) {
  const std::string word = Lower(utf8);
  if (word == "点" || word == "point") {
    *kind = CodeKind::kPoint;
  } else if (word == "线" || word == "line") {
    *kind = CodeKind::kLine;
  } else if (word == "闭合线" || word == "closed" || word == "closed line") {
    *kind = CodeKind::kClosedLine;
  } else {
    return false;
  }
  return true;
}

// 0 for an empty field; -1 for one that is no colour.
int ColourNamed(const std::string& utf8) {
  if (utf8.empty()) return 0;
  // At most three digits reach stoi, so it can neither throw nor overflow. "256" gives -1 here;
  // "1000" falls through to the names, matches none and gives -1 as well.
  if (utf8.size() <= 3 && std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    const int index = std::stoi(utf8);
    return index >= 1 && index <= 255 ? index : -1;
  }
  struct Named {
    const char* chinese;
    const char* english;
    int index;
  };
  static constexpr std::array<Named, 7> kNamed = {{{"红", "red", 1},
                                                   {"黄", "yellow", 2},
                                                   {"绿", "green", 3},
                                                   {"青", "cyan", 4},
                                                   {"蓝", "blue", 5},
                                                   {"洋红", "magenta", 6},
                                                   {"白", "white", 7}}};
  const std::string word = Lower(utf8);
  for (const Named& named : kNamed) {
    if (word == named.chinese || word == named.english) return named.index;
  }
  return -1;
}

}  // namespace

std::string_view CodeKindName(CodeKind kind) {
  switch (kind) {
    case CodeKind::kLine:
      return "线";
    case CodeKind::kClosedLine:
      return "闭合线";
    case CodeKind::kPoint:
      break;
  }
  // Points are returned here, after the switch, so that every path returns a value. The three
  // words are ones KindNamed reads back.
  return "点";
}

// Compares bytes, so the code must be in code page 936. The pointer goes into entries and holds
// only while that vector is unchanged.
const CodeEntry* CodeTable::Find(std::string_view code) const {
  for (const CodeEntry& entry : entries) {
    if (entry.code == code) return &entry;
  }
  return nullptr;
}

std::string CodeTable::LayerOf(const CodeEntry& entry) const {
  return entry.layer.empty() ? entry.code : entry.layer;
}

CodeTableRead ReadCodeTable(std::string_view bytes) {
  CodeTableRead read;
  if (bytes.size() > kMaxCodeTableBytes) {
    read.error = Speak({"the code table is over %1 KB: that is no code table", "编码表超过 %1 KB，不像是编码表"},
                       {std::to_string(kMaxCodeTableBytes / 1024)});
    return read;
  }
  // Left in place, the mark would stick to the first field, so 编码 would not be recognised and the
  // header would be read as data.
  if (bytes.substr(0, 3) == "\xef\xbb\xbf") bytes.remove_prefix(3);
  // Decided for the whole text, not line by line. Plain ASCII reads the same either way.
  const bool utf8 = IsUtf8(bytes);
  std::vector<Column> columns = {Column::kCode, Column::kKind, Column::kLayer, Column::kColour};
  std::set<std::string> seen;
  size_t number = 0;
  bool first = true;
  // The <= lets a last line without a line break be read, and gives empty input one pass. After a
  // final line break it yields one empty line, which is skipped.
  for (size_t start = 0; start <= bytes.size();) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view raw = bytes.substr(start, end - start);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    start = end + 1;
    // Counted before blank lines and comments are skipped, so the numbers in messages match the
    // lines of the file.
    ++number;
    // Fields are taken apart in UTF-8, then the code and layer go back to code page 936.
    std::string line = utf8 ? std::string(raw) : Cp936ToUtf8(raw);
    if (Trimmed(line).empty() || Trimmed(line)[0] == '#') continue;
    const std::vector<std::string> fields = Fields(line);
    const std::string where = Speak({"code table line %1: ", "编码表第 %1 行："}, {std::to_string(number)});
    // Skipped lines do not reach this point, so comments may stand above the header. A first line
    // without a code column is an entry itself and falls through to the checks below.
    if (first) {
      first = false;
      std::vector<Column> named;
      for (const std::string& field : fields) named.push_back(ColumnNamed(field));
      if (std::count(named.begin(), named.end(), Column::kCode) > 0) {
        // Only code and kind are required, once each. Missing layer and colour columns leave their
        // fields empty.
        if (std::count(named.begin(), named.end(), Column::kCode) != 1 ||
            std::count(named.begin(), named.end(), Column::kKind) != 1) {
          read.error = where + Speak({"the header needs one column 编码 (code) and one 类型 (kind)",
                                      "表头应有一个 编码 列和一个 类型 列"});
          return read;
        }
        columns = std::move(named);
        continue;
      }
    }
    CodeEntry entry;
    entry.line = number;
    std::string code, kind, layer, colour;
    // Stops at the shorter of the two: surplus fields are ignored, and missing ones stay empty.
    // "围墙,线" has no layer and colour 0.
    for (size_t i = 0; i < fields.size() && i < columns.size(); ++i) {
      switch (columns[i]) {
        case Column::kCode:
          code = fields[i];
          break;
        case Column::kKind:
          kind = fields[i];
          break;
        case Column::kLayer:
          layer = fields[i];
          break;
        case Column::kColour:
          colour = fields[i];
          break;
        case Column::kOther:
          break;
      }
    }
    // The chain stops at the first problem, so a line is listed once. Its conditions also fill the
    // entry: kind, colour, then code and layer in code page 936. The check for repeats must come
    // last, since it needs the converted code, and a line refused earlier must not claim its code
    // from a later good one.
    std::string problem;
    if (code.empty()) {
      problem = Speak({"the code is empty", "编码是空的"});
    } else if (code.find_first_of(" \t") != std::string::npos) {
      problem = Speak({"the code \"%1\" holds a space (the control words B, E, C follow a space)",
                       "编码 \"%1\" 含空格 (空格后是控制字 B、E、C)"},
                      {code});
    } else if (!KindNamed(kind, &entry.kind)) {
      problem = Speak({"the kind \"%1\" is none of 点 (point), 线 (line), 闭合线 (closed)",
                       "类型 \"%1\" 不是 点、线 或 闭合线"},
                      {kind});
    } else if ((entry.colour = ColourNamed(colour)) < 0) {
      problem = Speak({"the colour \"%1\" is neither a colour index 1..255 nor red, yellow, green, cyan, "
                       "blue, magenta or white",
                       "颜色 \"%1\" 不是 1..255 的颜色号或 红、黄、绿、青、蓝、洋红、白"},
                      {colour});
    } else if (!Utf8ToCp936(code, &entry.code) || !Utf8ToCp936(layer, &entry.layer)) {
      problem = Speak({"\"%1\" holds a character that code page 936 cannot hold",
                       "\"%1\" 有 GBK 编码不能表示的字符"},
                      {code});
    } else if (!seen.insert(entry.code).second) {
      problem = Speak({"the code \"%1\" is given before", "编码 \"%1\" 前面已有"}, {code});
    }
    if (!problem.empty()) {
      read.problems.push_back(where + problem);
      continue;
    }
    read.table.entries.push_back(std::move(entry));
  }
  // Problems already listed stay in the result beside this error.
  if (read.table.entries.empty()) read.error = Speak({"the code table holds no code", "编码表中没有编码"});
  return read;
}

CodeTableRead ReadCodeTableFile(const std::string& path) {
  std::ifstream file(PathOfUtf8(path), std::ios::binary);
  CodeTableRead read;
  if (!file) {
    read.error = Speak({"cannot open the code table %1", "无法打开编码表 %1"}, {path});
    return read;
  }
  std::string bytes;
  // One byte more than the limit, so a larger file still arrives over it and ReadCodeTable refuses
  // it, without the whole file being read.
  bytes.resize(kMaxCodeTableBytes + 1);
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Only bad() is tested, because a file shorter than the buffer ends the read with the
  // end-of-file and fail bits set.
  if (file.bad()) {
    read.error = Speak({"cannot read the code table %1", "无法读取编码表 %1"}, {path});
    return read;
  }
  bytes.resize(static_cast<size_t>(file.gcount()));
  read = ReadCodeTable(bytes);
  if (!read.error.empty()) read.error = Speak({"%1: %2", "%1：%2"}, {path, read.error});
  return read;
}

std::string_view DefaultCodeTableText() {
  static constexpr char kText[] = {
#include "linework/default_code_table.inc"
  };
  // A brace list adds no terminating zero, so sizeof is the exact length of the text.
  return std::string_view(kText, sizeof kText);
}

// Read on the first call and kept for the life of the program. Only the table is kept; error and
// problems are dropped, and a test checks that both are empty.
const CodeTable& DefaultCodeTable() {
  static const CodeTable table = ReadCodeTable(DefaultCodeTableText()).table;
  return table;
}

CodeTableRead ReadChosenCodeTable(const std::string& choice) {
  // No table is a valid choice, so the error stays empty, unlike for a file that holds no code.
  if (choice.empty() || choice == "none") return {};
  if (choice == kDefaultCodeTableChoice) {
    CodeTableRead read;
    read.table = DefaultCodeTable();
    return read;
  }
  return ReadCodeTableFile(choice);
}

std::string CodeTableOfFeatureCodes(std::string_view feature_codes) {
  std::string table = "编码,类型,图层,颜色\r\n";
  std::set<std::string> seen;
  std::string code;
  // Ends the code gathered so far: blanks go, even inside it, because ReadCodeTable refuses a code
  // with a space. Empty and repeated codes add no row.
  auto take = [&] {
    code.erase(std::remove_if(code.begin(), code.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; }),
               code.end());
    if (!code.empty() && seen.insert(code).second) {
      std::string utf8 = Cp936ToUtf8(code);
      // A code with a double quote is written in quotes with that quote doubled, the form Fields
      // takes apart again.
      const bool quote = utf8.find_first_of(",\"") != std::string::npos;
      if (quote) {
        std::string escaped;
        for (char c : utf8) escaped += c == '"' ? std::string("\"\"") : std::string(1, c);
        utf8 = "\"" + escaped + "\"";
      }
      table += utf8 + ",点,,\r\n";
    }
    code.clear();
  };
  for (char c : feature_codes) {
    // Splitting code page 936 text by bytes works because the second byte of a character is never
    // a comma or line break.
    if (c == ',' || c == '\n') {
      take();
    } else {
      code += c;
    }
  }
  // Takes the last code when no line break follows it.
  take();
  return table;
}

std::string FeatureCodesOfTable(const CodeTable& table) {
  std::string text;
  for (size_t i = 0; i < table.entries.size(); ++i) {
    text += table.entries[i].code;
    const bool last = i + 1 == table.entries.size();
    // The tenth code of a row and the last code end the line, the others take a comma. Twelve
    // codes give rows of ten and two, ten give one row, and an empty table gives empty text.
    text += last || i % 10 == 9 ? "\r\n" : ",";
  }
  return text;
}

}  // namespace pqv
