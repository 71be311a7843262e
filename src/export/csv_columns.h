// The columns of a points CSV: which fields, in which order, under which names.
#pragma once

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
// ignored: name|P, east|E, north|N, height|Z|H, code|D. "P,N,E,Z,D" is the
// usual order of survey software. x and y are refused: surveyors and GIS read
// them the other way round. False with *error when a column is unknown or repeated.
bool ParseCsvColumns(std::string_view list, std::vector<CsvColumn>* columns, std::string* error);

// The column a header cell names, by the same names and a few common others
// (point, id, e/easting, n/northing, elevation, desc); false when none.
bool CsvFieldNamed(std::string_view header, CsvField* field);

// A delimiter named "comma", "semicolon", "tab" or "space", or given as the character.
bool ParseCsvDelimiter(std::string_view name, char* delimiter, std::string* error);

}  // namespace pqv
