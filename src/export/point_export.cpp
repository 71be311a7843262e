#include "export/point_export.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>

#include "core/cp936_text.h"
#include "core/numbers.h"
#include "core/utf8_text.h"
#include "export/dat_points.h"
#include "export/gdal_handles.h"
#include "export/gdal_runtime.h"
#include "export/grid_to_degrees.h"
#include "export/kml_points.h"
#include "export/landxml_points.h"
#include "export/replacing_write.h"

namespace pqv {
namespace {

ExportResult Refused(std::string message) {
  ExportResult result;
  result.message = std::move(message);
  return result;
}

std::string WithGdalError(std::string message) {
  std::string gdal = LastGdalError();
  return gdal.empty() ? message : message + ": " + gdal;
}

// A new file to write into, at a path of the export's own.
GdalDataset CreateDataset(GDALDriver* driver, const std::string& path, const std::string& option,
                          std::string* error) {
  CPLErrorReset();
  const char* options[] = {option.empty() ? nullptr : option.c_str(), nullptr};
  GdalDataset dataset(
      driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, const_cast<char**>(options)));
  if (!dataset) *error = WithGdalError("无法创建文件");
  return dataset;
}

// The drawing is written in code page 936 (ANSI_936), as Chinese CAD
// programs write theirs: GDAL escapes the text of labels as \U+XXXX, but
// writes the names of layers as the bytes it is given. So the header template
// GDAL copies is its own with that code page, kept in GDAL's memory files.
std::string ChineseHeaderTemplate(std::string* error) {
  static const std::string kPath = "/vsimem/pqv120/header-936.dxf";
  static std::string failure;
  static std::once_flag once;
  std::call_once(once, [] {
    const char* found = CPLFindFile("GDAL", "header.dxf");
    GByte* bytes = nullptr;
    vsi_l_offset size = 0;
    if (!found || !VSIIngestFile(nullptr, found, &bytes, &size, 1 << 20)) {
      failure = "GDAL 的 DXF 头模板 (header.dxf) 不在 GDAL 查找其数据的位置";
      return;
    }
    std::string header(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
    VSIFree(bytes);
    size_t page = header.find("ANSI_1252");
    if (page != std::string::npos) header.replace(page, 9, "ANSI_936");
    GByte* copy = static_cast<GByte*>(VSIMalloc(header.size()));
    std::copy(header.begin(), header.end(), copy);
    VSIFCloseL(VSIFileFromMemBuffer(kPath.c_str(), copy, header.size(), TRUE));
  });
  *error = failure;
  return failure.empty() ? kPath : std::string();
}

// A DXF layer name in code page 936: a character with a byte that DXF forbids
// in names (GDAL would make that byte '_' and break the character) becomes
// '_' as a whole; no code is layer "0".
std::string DxfLayerName(const std::string& code) {
  if (code.empty()) return "0";
  constexpr std::string_view kForbidden = "<>/\\\":;?*|=,`";
  auto forbidden = [&](char c) {
    return static_cast<unsigned char>(c) < 0x20 || kForbidden.find(c) != std::string_view::npos;
  };
  std::string name;
  for (char16_t c : Cp936ToDisplay(code)) {
    std::string bytes = DisplayToCp936(std::u16string(1, c));
    if (c == u'\n' || std::any_of(bytes.begin(), bytes.end(), forbidden)) bytes = "_";
    name += bytes;
  }
  return name;
}

std::string LabelStyle(const std::string& text, double size) {
  std::string quoted;
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return "LABEL(f:\"Arial\",t:\"" + quoted + "\",s:" + FormatFixed(size, 3) + "g)";
}

bool AddDxfEntity(OGRLayer* layer, const std::string& dxf_layer, double east, double north,
                  const std::optional<double>& height, const std::string* label, double size) {
  OgrFeature feature(OGRFeature::CreateFeature(layer->GetLayerDefn()));
  feature->SetField("Layer", dxf_layer.c_str());
  OGRPoint point(east, north);
  if (height) point.setZ(*height);
  feature->SetGeometry(&point);
  if (label) feature->SetStyleString(LabelStyle(*label, size).c_str());
  return layer->CreateFeature(feature.get()) == OGRERR_NONE;
}

ExportResult WriteDxf(GDALDataset* dataset, const std::vector<Point>& points,
                      const ExportOptions& options) {
  OGRLayer* layer = dataset->CreateLayer("entities", nullptr, wkbUnknown, nullptr);
  if (!layer) return Refused(WithGdalError("无法写入图形"));
  const double size = options.text_height;
  ExportResult result;
  for (const Point& point : points) {
    // A point without height stays flat, so that reading it back finds none.
    std::optional<double> z;
    if (options.three_d) z = point.height;
    const std::string name = Cp936ToUtf8(point.name);
    bool written =
        AddDxfEntity(layer, DxfLayerName(point.code), point.east, point.north, z, nullptr, size) &&
        AddDxfEntity(layer, kNameLabelLayer, point.east + 0.5 * size, point.north + 0.3 * size, z,
                     &name, size);
    if (written && point.height) {
      const std::string height = FormatFixed(*point.height, 3);
      written = AddDxfEntity(layer, kHeightLabelLayer, point.east + 0.5 * size,
                             point.north - 1.3 * size, z, &height, size);
    }
    if (!written) {
      return Refused(WithGdalError("无法写入点 " + name + " (第" +
                                   std::to_string(point.line) + "行)"));
    }
    ++result.written;
  }
  result.ok = true;
  return result;
}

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
      return utf8 ? Cp936ToUtf8(point.name) : point.name;
    case CsvField::kCode:
      return utf8 ? Cp936ToUtf8(point.code) : point.code;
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
  if (!layer) return Refused(WithGdalError("无法写入 CSV 文件"));
  for (const CsvColumn& column : columns) {
    OGRFieldDefn definition(column.header.c_str(), OFTString);
    if (layer->CreateField(&definition) != OGRERR_NONE) {
      return Refused(WithGdalError("无法写入列 " + column.header));
    }
  }
  ExportResult result;
  for (const Point& point : points) {
    OgrFeature feature(OGRFeature::CreateFeature(layer->GetLayerDefn()));
    for (size_t i = 0; i < columns.size(); ++i) {
      feature->SetField(static_cast<int>(i), CsvCell(point, columns[i].field, options.csv_encoding).c_str());
    }
    if (layer->CreateFeature(feature.get()) != OGRERR_NONE) {
      return Refused(WithGdalError("无法写入第" + std::to_string(point.line) + "行"));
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
      definition.SetWidth(16);
      definition.SetPrecision(3);
    }
    if (layer->CreateField(&definition) != OGRERR_NONE) return false;
  }
  return true;
}

// GeoJSON, KML, GeoPackage and Shapefile: one layer of points with the fields
// name, code, east, north, height, role and line. The geometry is in the
// user's system, or in longitude and latitude for the formats that want them.
ExportResult WriteGis(GDALDataset* dataset, const std::vector<Point>& points,
                      const ExportOptions& options) {
  const ExportFormatInfo& info = FormatInfo(options.format);
  std::string error;
  // Every named system is taken to longitude and latitude: the geographic
  // formats hold those, the others are checked against the system's area.
  GridToDegrees to_degrees;
  const bool named = !options.system.IsLocal();
  if (named && !to_degrees.Start(options.system, &error)) return Refused(error);
  const OGRSpatialReference* grid = named ? to_degrees.Grid() : nullptr;
  const OGRSpatialReference* layer_system = info.geographic ? to_degrees.Degrees() : grid;
  // A GeoPackage without a system would say "undefined geographic": a local
  // grid is said as one.
  OGRSpatialReference local_grid;
  if (!grid && options.format == ExportFormat::kGpkg) {
    local_grid.SetLocalCS("local grid");
    local_grid.SetLinearUnits(SRS_UL_METER, 1.0);
    layer_system = &local_grid;
  }

  const bool any_height = std::any_of(points.begin(), points.end(),
                                      [](const Point& p) { return p.height.has_value(); });
  std::vector<const char*> layer_options;
  if (options.format == ExportFormat::kShp) layer_options.push_back("ENCODING=UTF-8");
  if (options.format == ExportFormat::kGeoJson) {
    // RFC 7946: WGS 84 without a crs member; nine decimals of a degree are
    // a tenth of a millimetre.
    layer_options.push_back("RFC7946=YES");
    layer_options.push_back("COORDINATE_PRECISION=9");
  }
  layer_options.push_back(nullptr);
  OGRLayer* layer =
      dataset->CreateLayer("points", const_cast<OGRSpatialReference*>(layer_system),
                           any_height ? wkbPoint25D : wkbPoint,
                           const_cast<char**>(layer_options.data()));
  if (!layer || !CreateGisFields(layer)) return Refused(WithGdalError("无法写入图层"));

  // One transaction for all points, where the driver has them (GeoPackage):
  // a transaction a point is many times slower.
  const bool in_transaction = dataset->StartTransaction() == OGRERR_NONE;
  ExportResult result;
  for (const Point& point : points) {
    double x = point.east, y = point.north, z = point.height.value_or(0.0);
    if (named) {
      double longitude, latitude, height;
      if (!to_degrees.Transform(point, &longitude, &latitude, &height, &error)) {
        return Refused(error);
      }
      if (info.geographic) {
        x = longitude;
        y = latitude;
        z = height;
      }
    }
    OgrFeature feature(OGRFeature::CreateFeature(layer->GetLayerDefn()));
    feature->SetField("name", Cp936ToUtf8(point.name).c_str());
    feature->SetField("code", Cp936ToUtf8(point.code).c_str());
    feature->SetField("east", point.east);
    feature->SetField("north", point.north);
    if (point.height) {
      feature->SetField("height", *point.height);
    } else {
      feature->SetFieldNull(feature->GetFieldIndex("height"));
    }
    feature->SetField("role", std::string(PointRoleName(point.role)).c_str());
    feature->SetField("line", static_cast<int>(point.line));
    OGRPoint geometry(x, y);
    if (any_height) geometry.setZ(z);
    feature->SetGeometry(&geometry);
    if (layer->CreateFeature(feature.get()) != OGRERR_NONE) {
      return Refused(WithGdalError("无法写入第" + std::to_string(point.line) + "行"));
    }
    ++result.written;
  }
  if (in_transaction && dataset->CommitTransaction() != OGRERR_NONE) {
    return Refused(WithGdalError("无法写入点位"));
  }
  if (std::string outside = to_degrees.OutsideWarning(points.size()); !outside.empty()) {
    result.warnings.push_back(outside);
  }
  result.ok = true;
  return result;
}

// KML, .dat and LandXML: text the program writes itself.
ExportResult WriteOwnFormat(const std::vector<Point>& points, const std::string& path,
                            const ExportOptions& options) {
  switch (options.format) {
    case ExportFormat::kKml:
      return WriteKmlFile(points, path, options.system);
    case ExportFormat::kDat:
      return WriteDatFile(points, path);
    case ExportFormat::kLandXml:
      return WriteLandXmlFile(points, path, options.system);
    default:
      return Refused("此格式没有写入程序");
  }
}

}  // namespace

ExportResult ExportPoints(const std::vector<Point>& points, const std::string& path,
                          const ExportOptions& options) {
  const ExportFormatInfo& info = FormatInfo(options.format);
  if (points.empty()) return Refused("没有可写的点");
  if (info.geographic && options.system.IsLocal()) {
    return Refused(std::string(info.name) +
                   " 存经纬度，独立坐标系没有经纬度：请用 --crs EPSG:N 给出点位的坐标系 "
                   "(如 EPSG:4547，CGCS2000 3度带高斯-克吕格 中央子午线 114E)，"
                   "或导出为 dxf、csv、gpkg、shp、dat、landxml");
  }
  std::string error;
  // An unknown system, or one of longitude and latitude, is refused before
  // anything is written, in every format.
  if (!options.system.IsLocal() && !GridReferenceOf(options.system, &error)) {
    return Refused(error);
  }
  StartGdal();
  GDALDriver* driver = nullptr;
  std::string header_option;
  if (!info.driver.empty()) {
    driver = GetGDALDriverManager()->GetDriverByName(std::string(info.driver).c_str());
    if (!driver) return Refused("此版本的 GDAL 没有 " + std::string(info.driver) + " 驱动");
  }
  if (options.format == ExportFormat::kDxf) {
    std::string header = ChineseHeaderTemplate(&error);
    if (header.empty()) return Refused(error);
    header_option = "HEADER=" + header;
  }
  return WriteReplacing(path, options.format, options.cancel, [&](const WriterFile& file) {
    // Through GDAL's checked writes, as GDAL's drivers write theirs.
    if (!driver) return WriteOwnFormat(points, file.gdal_path, options);
    GdalDataset dataset = CreateDataset(driver, file.gdal_path, header_option, &error);
    if (!dataset) return Refused(error);
    ExportResult result;
    switch (options.format) {
      case ExportFormat::kDxf:
        result = WriteDxf(dataset.get(), points, options);
        break;
      case ExportFormat::kCsv:
        result = WriteCsv(dataset.get(), points, options);
        break;
      default:
        result = WriteGis(dataset.get(), points, options);
        break;
    }
    // Closing writes what the driver still holds (DXF's tables and trailer).
    CPLErrorReset();
    dataset.reset();
    if (result.ok && CPLGetLastErrorType() >= CE_Failure) {
      result = Refused(WithGdalError("无法写完文件"));
    }
    return result;
  });
}

}  // namespace pqv
