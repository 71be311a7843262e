/*
 * Turns the words that users and files write for columns, delimiters and encodings into the values
 * the CSV code works with. One constant table serves column lists, header cells and the fields'
 * own names, and a flag on each entry tells which words a column list may use. Input is normalised
 * before it is looked up, so the table itself must hold words in that normal form. The parsers set
 * their result only on success and the error only on failure.
 */
#include "export/csv_columns.h"

#include "core/language_text.h"

#include <algorithm>

namespace pqv {
namespace {

// Changes A to Z alone, so the bytes of Chinese characters in UTF-8 pass through untouched,
// whatever the locale.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Surrounding spaces left off, ASCII letters in lower case, full-width
// brackets as ASCII ones: "Y（东）" is "y(东)".
std::string Normal(std::string_view text) {
  const size_t begin = text.find_first_not_of(" \t");
  // Blank text becomes "", which no table word equals, so an empty cell or list item is found
  // nowhere.
  if (begin == std::string_view::npos) return "";
  std::string normal = Lower(text.substr(begin, text.find_last_not_of(" \t") - begin + 1));
  for (auto [wide, narrow] : {std::pair{"\xef\xbc\x88", "("}, std::pair{"\xef\xbc\x89", ")"}}) {
    // Each full-width bracket is three bytes in UTF-8, hence the 3. The loop ends because the
    // replacement never holds a wide bracket.
    for (size_t at; (at = normal.find(wide)) != std::string::npos;) normal.replace(at, 3, narrow);
  }
  return normal;
}

struct FieldName {
  std::string_view name;
  CsvField field;
  bool in_column_list;  // also accepted in a column list, not only in a header
  bool bare = false;    // X, Y or Z: see HeaderWord
};

// The one list of the words that head point columns, English and Chinese as
// survey programs, spreadsheets and GIS tools write them. The first of each
// field is its own name.
constexpr FieldName kNames[] = {
    {"name", CsvField::kName, true},       {"p", CsvField::kName, true},
    {"east", CsvField::kEast, true},       {"e", CsvField::kEast, true},
    {"north", CsvField::kNorth, true},     {"n", CsvField::kNorth, true},
    {"height", CsvField::kHeight, true},   {"z", CsvField::kHeight, true, true},
    {"h", CsvField::kHeight, true},        {"code", CsvField::kCode, true},
    {"d", CsvField::kCode, true},          {"point", CsvField::kName, false},
    {"id", CsvField::kName, false},        {"pt", CsvField::kName, false},
    {"point_name", CsvField::kName, false}, {"pointname", CsvField::kName, false},
    {"easting", CsvField::kEast, false},   {"northing", CsvField::kNorth, false},
    {"y(e)", CsvField::kEast, false},      {"x(n)", CsvField::kNorth, false},
    {"elevation", CsvField::kHeight, false}, {"elev", CsvField::kHeight, false},
    {"desc", CsvField::kCode, false},      {"description", CsvField::kCode, false},
    // The window's own names are taken in a column list too.
    {"点号", CsvField::kName, false},      {"点名", CsvField::kName, true},
    {"测点", CsvField::kName, false},      {"点名称", CsvField::kName, false},
    {"编码", CsvField::kCode, true},      {"代码", CsvField::kCode, false},
    {"属性", CsvField::kCode, false},      {"特征码", CsvField::kCode, false},
    {"描述", CsvField::kCode, false},      {"说明", CsvField::kCode, false},
    {"东坐标", CsvField::kEast, true},    {"北坐标", CsvField::kNorth, true},
    {"y(东)", CsvField::kEast, false},     {"x(北)", CsvField::kNorth, false},
    {"东", CsvField::kEast, false},        {"北", CsvField::kNorth, false},
    {"高程", CsvField::kHeight, true},    {"h坐标", CsvField::kHeight, false},
    {"z坐标", CsvField::kHeight, false, true},
    {"x", CsvField::kNorth, false, true},  {"y", CsvField::kEast, false, true},
    {"x坐标", CsvField::kNorth, false, true}, {"y坐标", CsvField::kEast, false, true},
    {"纵坐标", CsvField::kNorth, false, true}, {"横坐标", CsvField::kEast, false, true},
};

// With column_list set, words meant for headers alone are passed over: "x" is north in a header
// but null in a column list, while "z" is height in both. The pointer leads into the constant
// table and stays valid.
const FieldName* Find(std::string_view text, bool column_list) {
  const std::string normal = Normal(text);
  for (const FieldName& name : kNames) {
    if (name.name == normal && (name.in_column_list || !column_list)) return &name;
  }
  return nullptr;
}

}  // namespace

// Takes one item off the front of the list per round: "P,N,E,Z,D" gives name, north, east, height,
// code in that order. Items are gathered in a local vector, so *columns keeps its old content when
// a later item is refused.
bool ParseCsvColumns(std::string_view list, std::vector<CsvColumn>* columns, std::string* error) {
  std::vector<CsvColumn> parsed;
  while (true) {
    size_t comma = list.find(',');
    std::string_view token = list.substr(0, comma);
    const FieldName* found = Find(token, true);
    if (!found) {
      *error = Speak({"unknown column '%1': the columns are name (P), east (E), north (N), height (Z), code (D)",
                      "未知的列 '%1'：列为 点名 (name, P)、东坐标 (east, E)、北坐标 (north, N)、高程 (height, Z)、"
                      "编码 (code, D)"},
                     {token});
      return false;
    }
    const CsvField field = found->field;
    // Compares fields, not words: "P,name" is refused because both mean the name.
    if (std::any_of(parsed.begin(), parsed.end(), [&](const CsvColumn& c) { return c.field == field; })) {
      *error = Speak({"column '%1' twice", "列 '%1' 重复"}, {token});
      return false;
    }
    // The header keeps the item as typed, with its letter case and any spaces around it.
    parsed.push_back({field, std::string(token)});
    if (comma == std::string_view::npos) break;
    // After a trailing comma an empty item remains, and the next round refuses it as unknown.
    list.remove_prefix(comma + 1);
  }
  *columns = std::move(parsed);
  return true;
}

// Includes the words a column list refuses, and the bare ones with their mark.
std::vector<NamedHeaderWord> HeaderWords() {
  std::vector<NamedHeaderWord> words;
  for (const FieldName& name : kNames) words.push_back({name.name, {name.field, name.bare}});
  return words;
}

std::optional<HeaderWord> HeaderWordOf(std::string_view header) {
  const FieldName* found = Find(header, false);
  if (!found) return std::nullopt;
  return HeaderWord{found->field, found->bare};
}

// Depends on the order of the table: putting another word before "east" would change the name
// returned for that field.
std::string_view CsvFieldName(CsvField field) {
  for (const FieldName& name : kNames) {
    if (name.field == field) return name.name;  // the first of each field is its own name
  }
  return "";
}

// The name is compared without trimming, since a space or a tab is itself an accepted name.
bool ParseCsvDelimiter(std::string_view name, char* delimiter, std::string* error) {
  struct Named {
    std::string_view name;
    char delimiter;
  } names[] = {{"comma", ','}, {",", ','}, {"semicolon", ';'}, {";", ';'},
               {"tab", '\t'},  {"\t", '\t'}, {"space", ' '},   {" ", ' '}};
  for (const Named& n : names) {
    if (Lower(name) == n.name) {
      *delimiter = n.delimiter;
      return true;
    }
  }
  *error = Speak({"unknown delimiter '%1': it may be comma, semicolon, tab, space",
                  "未知的分隔符 '%1'：可为 comma、semicolon、tab、space"},
                 {name});
  return false;
}

// Only letter case is forgiven: "UTF8" is taken, " utf8" with a space is not.
bool ParseCsvEncoding(std::string_view name, CsvEncoding* encoding, std::string* error) {
  const std::string lower = Lower(name);
  if (lower == "utf-8" || lower == "utf8") {
    *encoding = CsvEncoding::kUtf8;
  } else if (lower == "gbk" || lower == "cp936") {
    *encoding = CsvEncoding::kGbk;
  } else {
    *error = Speak({"unknown encoding '%1': it may be utf-8 (with a byte order mark) or gbk",
                    "未知的编码 '%1'：可为 utf-8 (带字节顺序标记) 或 gbk"},
                   {name});
    return false;
  }
  return true;
}

}  // namespace pqv
