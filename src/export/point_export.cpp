#include "export/point_export.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>

#include "core/language_text.h"
#include "core/numbers.h"
#include "core/system_files.h"
#include "core/utf8_text.h"
#include "export/dat_points.h"
#include "export/dxf_export.h"
#include "export/gdal_handles.h"
#include "export/gdal_runtime.h"
#include "export/gis_lines.h"
#include "export/grid_to_degrees.h"
#include "export/kml_points.h"
#include "export/output_target.h"
#include "export/landxml_points.h"
#include "export/replacing_write.h"

namespace pqv {

// Only the message is set; ok keeps its initial value, by which callers know the failure.
ExportResult ExportRefused(std::string message) {
  ExportResult result;
  result.message = std::move(message);
  return result;
}

namespace {

// A new file to write into, at a path of the export's own.
GdalDataset CreateDataset(GDALDriver* driver, const std::string& path, std::string* error) {
  CPLErrorReset();
  // GDAL deletes a file of the checked writes' prefix by the C library's
  // plain name, which on Windows cannot hold a character outside the ANSI
  // code page: SQLite's rollback journal would stay beside a GeoPackage
  // under such a name and undo its tables at the next read. The journal of a
  // file that is moved into place only once complete may as well stay in memory.
  CPLConfigOptionSetter journal("OGR_SQLITE_JOURNAL", "MEMORY", false);
  GdalDataset dataset(driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
  if (!dataset) *error = WithGdalError(Speak({"cannot create the file", "无法创建文件"}));
  return dataset;
}

// A comma also serves for a delimiter not listed here.
std::string CsvSeparator(char delimiter) {
  switch (delimiter) {
    case ';':
      return "SEPARATOR=SEMICOLON";
    case '\t':
      return "SEPARATOR=TAB";
    case ' ':
      return "SEPARATOR=SPACE";
    default:
      return "SEPARATOR=COMMA";
  }
}

std::string CsvCell(const Point& point, CsvField field, CsvEncoding encoding) {
  const bool utf8 = encoding == CsvEncoding::kUtf8;
  switch (field) {
    case CsvField::kName:
      return utf8 ? Cp936ToUtf8(point.name) : point.name.str();
    case CsvField::kCode:
      return utf8 ? Cp936ToUtf8(CodeField(point)) : CodeField(point);
    case CsvField::kEast:
      return FormatFixed(point.east, 3);
    case CsvField::kNorth:
      return FormatFixed(point.north, 3);
    case CsvField::kHeight:
      return point.height ? FormatFixed(*point.height, 3) : "";
  }
  return "";
}

ExportResult WriteCsv(GDALDataset* dataset, const std::vector<Point>& points,
                      const ExportOptions& options) {
  std::vector<CsvColumn> columns = options.csv_columns;
  if (columns.empty()) {
    std::string ignored;
    ParseCsvColumns(kDefaultCsvColumns, &columns, &ignored);
  }
  // Numbers go out as text of three decimals, unquoted; names that would
  // break the line are quoted.
  const std::string separator = CsvSeparator(options.csv_delimiter);
  const char* layer_options[] = {
      separator.c_str(), "STRING_QUOTING=IF_NEEDED", "LINEFORMAT=CRLF",
      options.csv_encoding == CsvEncoding::kUtf8 ? "WRITE_BOM=YES" : nullptr, nullptr};
  OGRLayer* layer = dataset->CreateLayer("points", nullptr, wkbNone,
                                         const_cast<char**>(layer_options));
  if (!layer) return ExportRefused(WithGdalError(Speak({"cannot write the CSV file", "无法写入 CSV 文件"})));
  for (const CsvColumn& column : columns) {
    // The header in the cells' encoding: a Chinese name in GBK too.
    std::string header = column.header;
    if (options.csv_encoding == CsvEncoding::kGbk && !Utf8ToCp936(column.header, &header)) header = column.header;
    OGRFieldDefn definition(header.c_str(), OFTString);
    if (layer->CreateField(&definition) != OGRERR_NONE) {
      return ExportRefused(WithGdalError(Speak({"cannot write the column %1", "无法写入列 %1"}, {column.header})));
    }
  }
  ExportResult result;
  for (const Point& point : points) {
    OgrFeature feature(OGRFeature::CreateFeature(layer->GetLayerDefn()));
    for (size_t i = 0; i < columns.size(); ++i) {
      feature->SetField(static_cast<int>(i), CsvCell(point, columns[i].field, options.csv_encoding).c_str());
    }
    if (layer->CreateFeature(feature.get()) != OGRERR_NONE) {
      return ExportRefused(WithGdalError(Speak({"cannot write line %1", "无法写入第%1行"}, {std::to_string(point.line)})));
    }
    ++result.written;
  }
  result.ok = true;
  return result;
}

bool CreateGisFields(OGRLayer* layer) {
  struct Field {
    const char* name;
    OGRFieldType type;
  } fields[] = {{"name", OFTString},  {"code", OFTString}, {"east", OFTReal}, {"north", OFTReal},
                {"height", OFTReal},  {"role", OFTString}, {"line", OFTInteger}};
  for (const Field& field : fields) {
    OGRFieldDefn definition(field.name, field.type);
    if (field.type == OFTReal) {
      // A Shapefile's .dbf has columns of fixed width, so the room for a number is set here: 16
      // characters, three of them decimals.
      definition.SetWidth(16);
      definition.SetPrecision(3);
    }
    if (layer->CreateField(&definition) != OGRERR_NONE) return false;
  }
  return true;
}

// The geometry's dimension: a point without a height goes out as a 2D point,
// which GDAL's tools read back without a height (a z of 0 would be a height
// made up). A Shapefile holds one dimension for all its points: 3D only
// where every point has a height, else 2D with the heights in the height field.
bool WritesZ(const std::vector<Point>& points, ExportFormat format) {
  auto has_height = [](const Point& p) { return p.height.has_value(); };
  return format == ExportFormat::kShp ? std::all_of(points.begin(), points.end(), has_height)
                                      : std::any_of(points.begin(), points.end(), has_height);
}

// The options of the layers of points and of lines.
std::vector<const char*> LayerOptions(ExportFormat format) {
  std::vector<const char*> layer_options;
  if (format == ExportFormat::kShp) layer_options.push_back("ENCODING=UTF-8");
  if (format == ExportFormat::kGeoJson) {
    // RFC 7946: WGS 84 without a crs member; nine decimals of a degree are
    // a tenth of a millimetre.
    layer_options.push_back("RFC7946=YES");
    layer_options.push_back("COORDINATE_PRECISION=9");
  }
  return layer_options;
}

// A layer "points" with the fields name, code, east, north, height, role and
// line; with_lines: the lines' fields too, for GeoJSON's one collection.
OGRLayer* CreatePointsLayer(GDALDataset* dataset, const OGRSpatialReference* system,
                            ExportFormat format, bool with_z, bool with_lines) {
  std::vector<const char*> layer_options = LayerOptions(format);
  layer_options.push_back(nullptr);
  OGRLayer* layer = dataset->CreateLayer(
      "points", const_cast<OGRSpatialReference*>(system),
      with_lines ? AnyGeometry(with_z) : with_z ? wkbPoint25D : wkbPoint,
      const_cast<char**>(layer_options.data()));
  if (!layer || !CreateGisFields(layer) || (with_lines && !CreateLineFields(layer))) return nullptr;
  return layer;
}

// Where the points stand: the user's system (a GeoPackage's local grid said
// as one, not as "undefined geographic"), or longitude and latitude for the
// formats that want them.
class GisPlaces {
 public:
  bool Start(const ExportOptions& options, std::string* error) {
    geographic_ = FormatInfo(options.format).geographic;
    named_ = !options.system.IsLocal();
    if (named_ && !to_degrees_.Start(options.system, error)) return false;
    if (!named_ && options.format == ExportFormat::kGpkg) {
      local_grid_.SetLocalCS("local grid");
      local_grid_.SetLinearUnits(SRS_UL_METER, 1.0);
    }
    return true;
  }
  const OGRSpatialReference* LayerSystem() const {
    if (!named_) return local_grid_.IsLocal() ? &local_grid_ : nullptr;
    return geographic_ ? to_degrees_.Degrees() : to_degrees_.Grid();
  }
  // Every named system is taken to longitude and latitude: the geographic
  // formats hold those, the others are checked against the system's area.
  // *place is the point in the file's system (its z 0 where it has no height).
  bool Place(const Point& point, std::array<double, 3>* place, std::string* error) {
    double x = point.east, y = point.north, z = point.height.value_or(0.0);
    if (named_) {
      double longitude, latitude, height;
      if (!to_degrees_.Transform(point, &longitude, &latitude, &height, error)) return false;
      if (geographic_) {
        x = longitude;
        y = latitude;
        z = height;
      }
    }
    *place = {x, y, z};
    return true;
  }
  std::string OutsideWarning(size_t of_points) const { return to_degrees_.OutsideWarning(of_points); }

 private:
  GridToDegrees to_degrees_;
  OGRSpatialReference local_grid_;
  bool geographic_ = false, named_ = false;
};

// A Shapefile's text field holds 254 bytes at most: GDAL cuts a longer text.
constexpr size_t kShapefileTextBytes = 254;

// Sets the point's fields; *longest_text: the bytes of its longer text field.
void SetFields(OGRFeature* feature, const Point& point, size_t* longest_text) {
  const std::string name = Cp936ToUtf8(point.name), code = Cp936ToUtf8(CodeField(point));
  *longest_text = std::max(name.size(), code.size());
  feature->SetField("name", name.c_str());
  feature->SetField("code", code.c_str());
  feature->SetField("east", point.east);
  feature->SetField("north", point.north);
  if (point.height) {
    feature->SetField("height", *point.height);
  } else {
    feature->SetFieldNull(feature->GetFieldIndex("height"));
  }
  feature->SetField("role", std::string(PointRoleName(point.role)).c_str());
  feature->SetField("line", static_cast<int>(point.line));
}

// GeoJSON, GeoPackage and Shapefile: one layer of points. The lines of
// options.lines go into a layer of their own, in lines_dataset (a
// Shapefile's second file, or the points' own dataset).
ExportResult WriteGis(GDALDataset* dataset, const std::vector<Point>& points,
                      const ExportOptions& options, GDALDataset* lines_dataset) {
  std::string error;
  GisPlaces places;
  if (!places.Start(options, &error)) return ExportRefused(error);
  const bool with_z = WritesZ(points, options.format);
  // GeoJSON holds one collection: the lines join the points there.
  const bool shared = options.format == ExportFormat::kGeoJson && !options.lines.empty();
  OGRLayer* layer = CreatePointsLayer(dataset, places.LayerSystem(), options.format, with_z, shared);
  if (!layer) return ExportRefused(WithGdalError(Speak({"cannot write the layer", "无法写入图层"})));

  // One transaction for all points, where the driver has them (GeoPackage):
  // a transaction a point is many times slower.
  const bool in_transaction = dataset->StartTransaction() == OGRERR_NONE;
  ExportResult result;
  FilePlaces file_places;
  if (!options.lines.empty()) file_places.reserve(points.size());
  std::array<double, 3> place;
  // The points whose name or code a Shapefile cuts, and the first one's line.
  size_t cut = 0;
  uint32_t first_cut = 0;
  for (const Point& point : points) {
    if (!places.Place(point, &place, &error)) return ExportRefused(error);
    if (!options.lines.empty()) file_places.push_back(place);
    OgrFeature feature(OGRFeature::CreateFeature(layer->GetLayerDefn()));
    size_t longest_text = 0;
    SetFields(feature.get(), point, &longest_text);
    if (options.format == ExportFormat::kShp && longest_text > kShapefileTextBytes && cut++ == 0) {
      first_cut = point.line;
    }
    OGRPoint geometry(place[0], place[1]);
    if (with_z && point.height) geometry.setZ(place[2]);
    feature->SetGeometry(&geometry);
    if (layer->CreateFeature(feature.get()) != OGRERR_NONE) {
      return ExportRefused(WithGdalError(Speak({"cannot write line %1", "无法写入第%1行"}, {std::to_string(point.line)})));
    }
    ++result.written;
  }
  if (!options.lines.empty()) {
    // The lines' vertices at the points' heights where any point has one.
    const bool lines_z = std::any_of(points.begin(), points.end(), [](const Point& p) { return p.height.has_value(); });
    const bool polygons = options.format != ExportFormat::kShp;
    OGRLayer* lines = shared ? layer
                             : CreateLinesLayer(lines_dataset, lines_z, polygons, places.LayerSystem(),
                                                LayerOptions(options.format), &error);
    if (!lines || !WriteGisLines(lines, options.lines, file_places, lines_z, polygons, &error)) {
      return ExportRefused(error);
    }
  }
  if (in_transaction && dataset->CommitTransaction() != OGRERR_NONE) {
    return ExportRefused(WithGdalError(Speak({"cannot write the points", "无法写入点位"})));
  }
  if (std::string outside = places.OutsideWarning(points.size()); !outside.empty()) {
    result.warnings.push_back(outside);
  }
  if (cut > 0) {
    result.warnings.push_back(Speak(
        {"%1 points have a name or a code (with the words after it) longer than the %2 bytes of UTF-8 a "
         "Shapefile's field holds, and are cut there (the first on line %3): gpkg keeps them whole",
         "%1 个点的点名或编码 (连同其后的词) 长于 Shapefile 字段可容纳的 %2 字节 UTF-8，在此被截断 "
         "(第一个在第 %3 行)：gpkg 可完整保存"},
        {std::to_string(cut), std::to_string(kShapefileTextBytes), std::to_string(first_cut)}));
  }
  result.ok = true;
  return result;
}

// KML, .dat and LandXML: text the program writes itself.
ExportResult WriteOwnFormat(const std::vector<Point>& points, const std::string& path,
                            const ExportOptions& options) {
  switch (options.format) {
    case ExportFormat::kKml:
      return WriteKmlFile(points, path, options.system, options.lines);
    case ExportFormat::kDat:
      return WriteDatFile(points, path);
    case ExportFormat::kLandXml:
      return WriteLandXmlFile(points, path, options.system);
    default:
      return ExportRefused(Speak({"this format has no writer", "此格式没有写入程序"}));
  }
}

}  // namespace

ExportResult ExportPoints(const std::vector<Point>& points, const std::string& path,
                          const ExportOptions& options) {
  const ExportFormatInfo& info = FormatInfo(options.format);
  if (points.empty()) return ExportRefused(Speak({"there is no point to write", "没有可写的点"}));
  if (info.geographic && options.system.IsLocal()) {
    return ExportRefused(Speak({"%1 holds degrees, and a local system has none: give the points' system with --crs "
                                "EPSG:N (as EPSG:4547, CGCS2000 3-degree Gauss-Kruger, central meridian 114E), "
                                "or export to dxf, csv, gpkg, shp, dat, landxml",
                                "%1 存经纬度，独立坐标系没有经纬度：请用 --crs EPSG:N 给出点位的坐标系 "
                                "(如 EPSG:4547，CGCS2000 3度带高斯-克吕格 中央子午线 114E)，"
                                "或导出为 dxf、csv、gpkg、shp、dat、landxml"},
                               {info.name}));
  }
  std::string error;
  // An unknown system, or one of longitude and latitude, is refused before
  // anything is written, in every format.
  if (!options.system.IsLocal() && !GridReferenceOf(options.system, &error)) {
    return ExportRefused(error);
  }
  if (options.format == ExportFormat::kDxf) {
    if (std::string why = DxfUnwritable(points); !why.empty()) return ExportRefused(why);
    return WriteReplacing(path, options.format, options.cancel, [&](const WriterFile& file) {
      SystemFailure failure;
      if (!WriteDxf(points, file.path, options, &failure)) {
        return ExportRefused(WriteFailureMessage(path, failure));
      }
      ExportResult result;
      result.ok = true;
      result.written = points.size();
      return result;
    });
  }
  StartGdal();
  GDALDriver* driver = nullptr;
  if (!info.driver.empty()) {
    driver = GetGDALDriverManager()->GetDriverByName(std::string(info.driver).c_str());
    if (!driver) return ExportRefused(Speak({"this GDAL has no %1 driver", "此版本的 GDAL 没有 %1 驱动"}, {info.driver}));
  }
  return WriteReplacing(path, options.format, options.cancel, [&](const WriterFile& file) {
    // Through GDAL's checked writes, as GDAL's drivers write theirs.
    if (!driver) return WriteOwnFormat(points, file.gdal_path, options);
    GdalDataset dataset = CreateDataset(driver, file.gdal_path, &error);
    if (!dataset) return ExportRefused(error);
    // A Shapefile holds one layer: its lines are a set of files beside it.
    GdalDataset lines_dataset;
    if (options.format == ExportFormat::kShp && !options.lines.empty()) {
      lines_dataset = CreateDataset(driver, ShapefileLinesPath(file.gdal_path), &error);
      if (!lines_dataset) return ExportRefused(error);
    }
    ExportResult result =
        options.format == ExportFormat::kCsv
            ? WriteCsv(dataset.get(), points, options)
            : WriteGis(dataset.get(), points, options,
                       lines_dataset ? lines_dataset.get() : dataset.get());
    // Closing writes what the driver still holds.
    CPLErrorReset();
    dataset.reset();
    lines_dataset.reset();
    if (result.ok && CPLGetLastErrorType() >= CE_Failure) {
      result = ExportRefused(WithGdalError(Speak({"cannot finish writing the file", "无法写完文件"})));
    }
    return result;
  });
}

}  // namespace pqv
