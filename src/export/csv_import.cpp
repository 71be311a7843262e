#include "export/csv_import.h"

#include <ogrsf_frmts.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "core/language_text.h"
#include "core/utf8_path.h"
#include "core/utf8_text.h"
#include "export/csv_columns.h"
#include "export/found_points.h"
#include "export/gdal_open.h"
#include "export/gdal_read_errors.h"
#include "export/gdal_runtime.h"
#include "export/grid_to_degrees.h"
#include "export/text_file_scan.h"
#include "points/number_text.h"

namespace pqv {
namespace {

// The first line of the file, a UTF-8 byte order mark left off (at most 1 MiB).
std::string FirstLine(const std::string& path) {
  std::ifstream in(PathOfUtf8(path),
                   std::ios::binary);
  std::string line;
  std::getline(in, line);
  if (line.size() > (1u << 20)) line.resize(1u << 20);
  if (line.rfind("\xef\xbb\xbf", 0) == 0) line.erase(0, 3);
  return line;
}

// The delimiter of the file by its first line: the one of comma, semicolon and
// tab it holds most of outside quotes; a comma when it holds none.
char DelimiterOf(const std::string& line) {
  size_t commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  if (semicolons > commas && semicolons >= tabs) return ';';
  if (tabs > commas && tabs > semicolons) return '\t';
  return ',';
}

// A number of the file: where the fields are not separated by commas (a
// spreadsheet set for Europe writes semicolons), a decimal comma too.
std::optional<double> ReadCsvNumber(std::string text, bool decimal_comma,
                                    std::optional<double> (*read)(std::string_view) = ReadNumberText) {
  if (decimal_comma) {
    size_t comma = text.find(',');
    if (comma != std::string::npos && text.find(',', comma + 1) == std::string::npos &&
        text.find('.') == std::string::npos) {
      text[comma] = '.';
    }
  }
  return read(text);
}

// The header's cell as characters: code page 936 where it is not UTF-8.
std::string HeaderCell(const char* name) {
  std::string cell(name ? name : "");
  return IsUtf8(cell) ? cell : Cp936ToUtf8(cell);
}

struct CsvFile {
  GdalDataset dataset;
  char delimiter = ',';
  bool has_header = false;
};

bool OpenCsv(const std::string& path, bool by_place, CsvFile* file, std::string* error) {
  file->delimiter = DelimiterOf(FirstLine(path));
  const char* separator = file->delimiter == ';'    ? "SEPARATOR=SEMICOLON"
                          : file->delimiter == '\t' ? "SEPARATOR=TAB"
                                                    : "SEPARATOR=COMMA";
  const char* drivers[] = {"CSV", nullptr};
  const char* open_options[] = {by_place ? "HEADERS=AUTO" : "HEADERS=YES", separator, nullptr};
  // GDAL's CSV driver takes other endings than .csv when told "CSV:".
  std::string name = path;
  if (PathOfUtf8(path).extension() != ".csv") name = "CSV:" + path;
  file->dataset = OpenVector(name, drivers, open_options, error);
  if (!file->dataset) return false;
  OGRFeatureDefn* definition = file->dataset->GetLayer(0)->GetLayerDefn();
  file->has_header = !(definition->GetFieldCount() > 0 &&
                       std::string(definition->GetFieldDefn(0)->GetNameRef()) == "field_1");
  return true;
}

// Where each field stands, and whether east and north were given only as X and Y.
struct CsvPlaces {
  std::optional<int> place[5];
  bool bare_axes = false;
  std::string north_header, east_header;
  std::optional<int>& operator[](CsvField field) { return place[static_cast<int>(field)]; }
};

// The fields by the columns given, or by the header's words: a word that
// names its field stands over a bare X, Y or Z.
bool PlacesOf(OGRFeatureDefn* definition, const std::string& path, const ImportOptions& options,
              char delimiter, CsvPlaces* places, std::string* error) {
  if (!options.csv_columns.empty()) {
    for (size_t i = 0; i < options.csv_columns.size(); ++i) {
      (*places)[options.csv_columns[i].field] = static_cast<int>(i);
    }
    return true;
  }
  std::string header;
  bool bare[5] = {};
  for (int i = 0; i < definition->GetFieldCount(); ++i) {
    const std::string cell = HeaderCell(definition->GetFieldDefn(i)->GetNameRef());
    header += (i ? std::string(1, delimiter == '\t' ? ' ' : delimiter) : "") + cell;
    const std::optional<HeaderWord> word = HeaderWordOf(cell);
    if (!word) continue;
    std::optional<int>& at = (*places)[word->field];
    const int f = static_cast<int>(word->field);
    if (at && !(bare[f] && !word->bare)) continue;
    at = i;
    bare[f] = word->bare;
    if (word->field == CsvField::kNorth) places->north_header = cell;
    if (word->field == CsvField::kEast) places->east_header = cell;
  }
  if (!(*places)[CsvField::kEast] || !(*places)[CsvField::kNorth]) {
    *error = Speak({"the header of %1 (%2) has no east and north columns: give the columns in order with "
                    "--columns, as in --columns P,N,E,Z,D",
                    "%1 的表头 (%2) 没有东坐标和北坐标列：请用 --columns 按顺序给出各列，如 --columns P,N,E,Z,D"},
                   {path, header});
    return false;
  }
  places->bare_axes = bare[static_cast<int>(CsvField::kEast)] &&
                      bare[static_cast<int>(CsvField::kNorth)];
  return true;
}

// The cell of the field in the row, "" where the row has none.
std::string Cell(OGRFeature* feature, CsvPlaces& places, CsvField field) {
  const std::optional<int>& i = places[field];
  if (!i || *i >= feature->GetFieldCount()) return "";
  return feature->GetFieldAsString(*i);
}

// Bare X and Y: as chosen, or the way round the system's area of use takes,
// where it takes one way only; else X north, as surveyors write it. The
// message says which; true when it was left in doubt.
bool DecideAxes(OGRLayer* layer, CsvPlaces& places, const ImportOptions& options,
                bool decimal_comma, LineWriter& writer) {
  const std::string x = places.north_header, y = places.east_header;
  const std::string system = "EPSG:" + std::to_string(options.system.epsg);
  if (options.bare_axes != BareAxes::kDecide) {
    const bool x_east = options.bare_axes == BareAxes::kXEast;
    if (x_east) std::swap(places[CsvField::kNorth], places[CsvField::kEast]);
    writer.Problem(Speak({"the header has only the columns %1 and %2: %3 is taken as north, %4 as east, as chosen",
                          "表头只有 %1、%2 列：按所选，%3 列作北坐标、%4 列作东坐标"},
                         {x, y, x_east ? y : x, x_east ? x : y}));
    return false;
  }
  // X north, the surveyor's way, and why.
  auto surveyors = [&](const Text& why) {
    writer.Problem(Speak({"the header has only the columns %1 and %2: %1 is taken as north, %2 as east (the "
                          "surveyor's way: X north, Y east); %3",
                          "表头只有 %1、%2 列：%1 列作北坐标、%2 列作东坐标 (测量坐标的习惯：X 向北，Y 向东)；%3"},
                         {x, y, Speak(why, {system})}));
  };
  GridToDegrees grid;
  std::string error;
  if (options.system.IsLocal() || !grid.Start(options.system, &error)) {
    surveyors({"no coordinate system is given to judge by the points", "未给出坐标系，无法由点位判断"});
    return true;
  }
  bool x_north_fits = true, x_east_fits = true;
  size_t read = 0;
  for (OgrFeature feature(layer->GetNextFeature()); feature && (x_north_fits || x_east_fits);
       feature.reset(layer->GetNextFeature())) {
    const std::optional<double> n = ReadCsvNumber(Cell(feature.get(), places, CsvField::kNorth), decimal_comma);
    const std::optional<double> e = ReadCsvNumber(Cell(feature.get(), places, CsvField::kEast), decimal_comma);
    if (!n || !e) continue;
    ++read;
    x_north_fits = x_north_fits && grid.WithinArea(*e, *n);
    x_east_fits = x_east_fits && grid.WithinArea(*n, *e);
  }
  layer->ResetReading();
  // The one way round that fits, said with the columns in the roles taken.
  const Text fits{"the header has only the columns %1 and %2: %3 is taken as north, %4 as east: read the "
                  "other way round, the points lie outside the area of use of %5",
                  "表头只有 %1、%2 列：%3 列作北坐标、%4 列作东坐标：反过来读，点位在 %5 的适用范围之外"};
  if (read > 0 && x_east_fits && !x_north_fits) {
    std::swap(places[CsvField::kNorth], places[CsvField::kEast]);
    writer.Problem(Speak(fits, {x, y, y, x, system}));
    return false;
  }
  if (read > 0 && x_north_fits && !x_east_fits) {
    writer.Problem(Speak(fits, {x, y, x, y, system}));
    return false;
  }
  if (read > 0 && x_north_fits) {
    surveyors({"both readings lie within the area of use of %1", "两种读法的点位都在 %1 的适用范围之内"});
  } else {
    surveyors({"neither reading lies wholly within the area of use of %1", "两种读法的点位都不全在 %1 的适用范围之内"});
  }
  return true;
}

// The rows as points; a height that is no number leaves its point without one.
size_t ReadRows(OGRLayer* layer, CsvPlaces& places, const CsvFile& file, LineWriter& writer) {
  const bool decimal_comma = file.delimiter != ',';
  size_t last_line = file.has_header ? 1 : 0;
  for (OgrFeature feature(layer->GetNextFeature()); feature; feature.reset(layer->GetNextFeature())) {
    FoundPoint point;
    last_line = static_cast<size_t>(feature->GetFID()) + (file.has_header ? 1 : 0);
    point.where = Speak({"line %1", "第%1行"}, {std::to_string(last_line)});
    point.name = Cell(feature.get(), places, CsvField::kName);
    point.code = Cell(feature.get(), places, CsvField::kCode);
    point.name_is_cp936 = !IsUtf8(point.name);
    point.code_is_cp936 = !IsUtf8(point.code);
    const std::string east = Cell(feature.get(), places, CsvField::kEast);
    const std::string north = Cell(feature.get(), places, CsvField::kNorth);
    const std::string height = Cell(feature.get(), places, CsvField::kHeight);
    const std::optional<double> e = ReadCsvNumber(east, decimal_comma);
    const std::optional<double> n = ReadCsvNumber(north, decimal_comma);
    if (!e || !n) {
      const std::string& text = !e ? east : north;
      const Text which = !e ? Text{"east", "东坐标"} : Text{"north", "北坐标"};
      writer.Problem(point, Speak({"the %1 \"%2\" is not a number", "%1 \"%2\" 不是数"},
                                  {Speak(which), Shown(text, !IsUtf8(text))}));
      continue;
    }
    point.east = *e;
    point.north = *n;
    point.height = ReadCsvNumber(height, decimal_comma, ReadHeightText);
    if (!point.height && !IsBlankText(height)) writer.NoHeight(point, Shown(height, !IsUtf8(height)));
    writer.Write(point);
  }
  return last_line;
}

}  // namespace

ImportResult ImportCsv(const std::string& path, const ImportOptions& options) {
  std::string error;
  const TextFileScan scan = ScanTextFile(path);
  if (!scan.refusal.empty()) return ImportRefused(Speak({"%1: %2", "%1：%2"}, {path, scan.refusal}));
  CsvFile file;
  if (!OpenCsv(path, !options.csv_columns.empty(), &file, &error)) return ImportRefused(error);
  OGRLayer* layer = file.dataset->GetLayer(0);
  CsvPlaces places;
  if (!PlacesOf(layer->GetLayerDefn(), path, options, file.delimiter, &places, &error)) {
    return ImportRefused(error);
  }
  ImportResult result;
  LineWriter writer(&result, options.strict_names);
  if (places.bare_axes) result.axes_in_doubt = DecideAxes(layer, places, options, file.delimiter != ',', writer);
  GdalReadErrors errors;
  const size_t last_line = ReadRows(layer, places, file, writer);
  // The driver ends its features at a line it cannot read (one longer than
  // it takes, a quote left open): that is no end of the file.
  if (errors.Failed()) {
    return ImportRefused(WithGdalError(
        Speak({"reading %1 broke off after line %2: the %3 points read are not imported; "
               "the file is incomplete or has a line too long",
               "读取 %1 在第%2行之后中断：已读的 %3 个点未导入，文件不完整或有过长的行"},
              {path, std::to_string(last_line), std::to_string(result.points)}),
        errors.FirstFailure()));
  }
  if (scan.last_line_unended) writer.Problem(LastLineUnendedText(scan));
  writer.Finish();
  result.ok = true;
  return result;
}

}  // namespace pqv
