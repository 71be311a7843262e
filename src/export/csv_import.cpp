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
std::optional<double> ReadCsvNumber(std::string text, bool decimal_comma) {
  if (decimal_comma) {
    size_t comma = text.find(',');
    if (comma != std::string::npos && text.find(',', comma + 1) == std::string::npos &&
        text.find('.') == std::string::npos) {
      text[comma] = '.';
    }
  }
  return ReadNumberText(text);
}

// The header's cell as characters: code page 936 where it is not UTF-8.
std::string HeaderCell(const char* name) {
  std::string cell(name ? name : "");
  return IsUtf8(cell) ? cell : Cp936ToUtf8(cell);
}

}  // namespace

ImportResult ImportCsv(const std::string& path, const ImportOptions& options) {
  const bool by_place = !options.csv_columns.empty();
  const char delimiter = DelimiterOf(FirstLine(path));
  const char* separator = delimiter == ';'    ? "SEPARATOR=SEMICOLON"
                          : delimiter == '\t' ? "SEPARATOR=TAB"
                                              : "SEPARATOR=COMMA";
  const char* drivers[] = {"CSV", nullptr};
  const char* open_options[] = {by_place ? "HEADERS=AUTO" : "HEADERS=YES", separator, nullptr};
  std::string error;
  // GDAL's CSV driver takes other endings than .csv when told "CSV:".
  std::string name = path;
  if (PathOfUtf8(path).extension() != ".csv") name = "CSV:" + path;
  GdalDataset dataset = OpenVector(name, drivers, open_options, &error);
  if (!dataset) return ImportRefused(error);
  OGRLayer* layer = dataset->GetLayer(0);
  OGRFeatureDefn* definition = layer->GetLayerDefn();

  ImportResult result;
  LineWriter writer(&result);
  // Where each field stands: by the columns given, or by the header's names.
  std::optional<int> place[5];
  const bool has_header = !(definition->GetFieldCount() > 0 &&
                            std::string(definition->GetFieldDefn(0)->GetNameRef()) == "field_1");
  if (by_place) {
    for (size_t i = 0; i < options.csv_columns.size(); ++i) {
      place[static_cast<int>(options.csv_columns[i].field)] = static_cast<int>(i);
    }
  } else {
    std::string header, north_header, east_header;
    for (int i = 0; i < definition->GetFieldCount(); ++i) {
      const std::string cell = HeaderCell(definition->GetFieldDefn(i)->GetNameRef());
      header += (i ? std::string(1, delimiter == '\t' ? ' ' : delimiter) : "") + cell;
      CsvField field;
      if (CsvFieldNamed(cell, &field) && !place[static_cast<int>(field)]) {
        place[static_cast<int>(field)] = i;
        if (field == CsvField::kNorth) north_header = cell;
        if (field == CsvField::kEast) east_header = cell;
      }
    }
    if (!place[static_cast<int>(CsvField::kEast)] || !place[static_cast<int>(CsvField::kNorth)]) {
      return ImportRefused(Speak({"the header of %1 (%2) has no east and north columns: give the columns in order with "
                                  "--columns, as in --columns P,N,E,Z,D",
                                  "%1 的表头 (%2) 没有东坐标和北坐标列：请用 --columns 按顺序给出各列，如 --columns P,N,E,Z,D"},
                                 {path, header}));
    }
    // X and Y are read the surveyor's way round; the user should know which was taken.
    if (north_header == "X" || north_header == "x" || east_header == "Y" || east_header == "y") {
      writer.Note(Speak({"the header's column %1 is taken as north, %2 as east (the surveyor's way: X north, Y east)",
                            "表头的 %1 列作北坐标、%2 列作东坐标 (测量坐标的习惯：X 向北，Y 向东)"},
                           {north_header, east_header}));
    }
  }

  const bool decimal_comma = delimiter != ',';
  auto cell = [&](OGRFeature* feature, CsvField field) -> std::string {
    const std::optional<int>& i = place[static_cast<int>(field)];
    if (!i || *i >= feature->GetFieldCount()) return "";
    return feature->GetFieldAsString(*i);
  };
  GdalReadErrors errors;
  size_t last_line = has_header ? 1 : 0;
  for (OgrFeature feature(layer->GetNextFeature()); feature; feature.reset(layer->GetNextFeature())) {
    FoundPoint point;
    last_line = static_cast<size_t>(feature->GetFID()) + (has_header ? 1 : 0);
    point.where = Speak({"line %1", "第%1行"}, {std::to_string(last_line)});
    point.name = cell(feature.get(), CsvField::kName);
    point.code = cell(feature.get(), CsvField::kCode);
    point.name_is_cp936 = !IsUtf8(point.name);
    point.code_is_cp936 = !IsUtf8(point.code);
    std::string east = cell(feature.get(), CsvField::kEast);
    std::string north = cell(feature.get(), CsvField::kNorth);
    std::string height = cell(feature.get(), CsvField::kHeight);
    std::optional<double> e = ReadCsvNumber(east, decimal_comma);
    std::optional<double> n = ReadCsvNumber(north, decimal_comma);
    std::optional<double> h = ReadCsvNumber(height, decimal_comma);
    if (!e || !n || (!h && !IsBlankText(height))) {
      const Text which = !e ? Text{"east", "东坐标"} : !n ? Text{"north", "北坐标"} : Text{"height", "高程"};
      const std::string& text = !e ? east : !n ? north : height;
      writer.Problem(point, Speak({"the %1 \"%2\" is not a number", "%1 \"%2\" 不是数"},
                                  {Speak(which), Shown(text, !IsUtf8(text))}));
      continue;
    }
    point.east = *e;
    point.north = *n;
    point.height = h;
    writer.Write(point);
  }
  // The driver ends its features at a line it cannot read (one longer than
  // it takes, a quote left open): that is no end of the file.
  if (errors.Failed()) {
    return ImportRefused(Speak({"reading %1 broke off after line %2 (%3): the %4 points read are not imported; "
                                "the file is incomplete or has a line too long",
                                "读取 %1 在第%2行之后中断 (%3)：已读的 %4 个点未导入，文件不完整或有过长的行"},
                               {path, std::to_string(last_line), errors.FirstFailure(), std::to_string(result.points)}));
  }
  writer.Finish();
  result.ok = true;
  return result;
}

}  // namespace pqv
