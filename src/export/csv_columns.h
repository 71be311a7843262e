// The columns of a points CSV: which fields, in which order, under which names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pqv {

enum class CsvField { kName, kEast, kNorth, kHeight, kCode };

struct CsvColumn {
  CsvField field;
  std::string header;  // as the user wrote it: "name", "P", "E" ...
};

inline constexpr std::string_view kDefaultCsvColumns = "name,east,north,height,code";

// A comma-separated list of columns, each a name or its letter, letter case
// ignored: name|点名|P, east|东坐标|E, north|北坐标|N, height|高程|Z|H,
// code|编码|D; each column is headed as it is written here. "P,N,E,Z,D" is the
// usual order of survey software. x and y are refused: surveyors and GIS read
// them the other way round. False with *error when a column is unknown or repeated.
bool ParseCsvColumns(std::string_view list, std::vector<CsvColumn>* columns, std::string* error);

// What a header cell or a GIS field (UTF-8) names. Words that name their
// field outright (east, easting, 东坐标, Y(东) ...) stand over bare ones:
// X and Y, which surveyors and GIS read different ways round (X is taken as
// north here, as surveyors write it, until the points say otherwise), and Z,
// which is also the geometry's height as GIS tools write it.
struct HeaderWord {
  CsvField field;
  bool bare;
};
std::optional<HeaderWord> HeaderWordOf(std::string_view header);

// Every word of the table HeaderWordOf reads (lower case), for its tests.
struct NamedHeaderWord {
  std::string_view name;
  HeaderWord word;
};
std::vector<NamedHeaderWord> HeaderWords();

// The field's own name: "name", "east", "north", "height", "code".
std::string_view CsvFieldName(CsvField field);

// A delimiter named "comma", "semicolon", "tab" or "space", or given as the character.
bool ParseCsvDelimiter(std::string_view name, char* delimiter, std::string* error);

// How a CSV export writes its names and codes: UTF-8 with a byte order mark,
// which spreadsheets on a Chinese PC open as UTF-8, or code page 936 (GBK)
// for older tools.
enum class CsvEncoding { kUtf8, kGbk };

// "utf-8" (or "utf8") or "gbk" (or "cp936"), letter case ignored.
bool ParseCsvEncoding(std::string_view name, CsvEncoding* encoding, std::string* error);

}  // namespace pqv
