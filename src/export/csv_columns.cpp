#include "export/csv_columns.h"

#include "core/language_text.h"

#include <algorithm>

namespace pqv {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

struct FieldName {
  std::string_view name;
  CsvField field;
  bool in_column_list;  // also accepted in a column list, not only in a header
};

constexpr FieldName kNames[] = {
    {"name", CsvField::kName, true},      {"p", CsvField::kName, true},
    {"east", CsvField::kEast, true},      {"e", CsvField::kEast, true},
    {"north", CsvField::kNorth, true},    {"n", CsvField::kNorth, true},
    {"height", CsvField::kHeight, true},  {"z", CsvField::kHeight, true},
    {"h", CsvField::kHeight, true},       {"code", CsvField::kCode, true},
    {"d", CsvField::kCode, true},         {"point", CsvField::kName, false},
    {"id", CsvField::kName, false},       {"easting", CsvField::kEast, false},
    {"northing", CsvField::kNorth, false}, {"elevation", CsvField::kHeight, false},
    {"desc", CsvField::kCode, false},     {"description", CsvField::kCode, false},
    // As Chinese survey programs and spreadsheets head their columns (the
    // window's own names also in a list); X is north and Y east there, as in
    // all Chinese surveying.
    {"点号", CsvField::kName, false},     {"点名", CsvField::kName, true},
    {"编码", CsvField::kCode, true},      {"代码", CsvField::kCode, false},
    {"东坐标", CsvField::kEast, true},    {"北坐标", CsvField::kNorth, true},
    {"高程", CsvField::kHeight, true},    {"x", CsvField::kNorth, false},
    {"y", CsvField::kEast, false},
};

bool Find(std::string_view text, bool column_list, CsvField* field) {
  std::string lower = Lower(text);
  for (const FieldName& name : kNames) {
    if (name.name == lower && (name.in_column_list || !column_list)) {
      *field = name.field;
      return true;
    }
  }
  return false;
}

}  // namespace

bool ParseCsvColumns(std::string_view list, std::vector<CsvColumn>* columns, std::string* error) {
  std::vector<CsvColumn> parsed;
  while (true) {
    size_t comma = list.find(',');
    std::string_view token = list.substr(0, comma);
    CsvField field;
    if (!Find(token, true, &field)) {
      *error = Speak({"unknown column '%1': the columns are name (P), east (E), north (N), height (Z), code (D)",
                      "未知的列 '%1'：列为 点名 (name, P)、东坐标 (east, E)、北坐标 (north, N)、高程 (height, Z)、"
                      "编码 (code, D)"},
                     {token});
      return false;
    }
    if (std::any_of(parsed.begin(), parsed.end(), [&](const CsvColumn& c) { return c.field == field; })) {
      *error = Speak({"column '%1' twice", "列 '%1' 重复"}, {token});
      return false;
    }
    parsed.push_back({field, std::string(token)});
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  *columns = std::move(parsed);
  return true;
}

bool CsvFieldNamed(std::string_view header, CsvField* field) { return Find(header, false, field); }

std::string_view CsvFieldName(CsvField field) {
  for (const FieldName& name : kNames) {
    if (name.field == field) return name.name;  // the first of each field is its own name
  }
  return "";
}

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
