#include "export/csv_columns.h"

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
      *error = "未知的列 '" + std::string(token) +
               "'：列为 name (P)、east (E)、north (N)、height (Z)、code (D)";
      return false;
    }
    if (std::any_of(parsed.begin(), parsed.end(), [&](const CsvColumn& c) { return c.field == field; })) {
      *error = "列 '" + std::string(token) + "' 重复";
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
  *error = "未知的分隔符 '" + std::string(name) + "'：可为 comma、semicolon、tab、space";
  return false;
}

}  // namespace pqv
