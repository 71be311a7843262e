#include "export/point_import.h"

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_featurestyle.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>

#include "convert/ortiq_line.h"
#include "core/numbers.h"
#include "core/utf8_text.h"
#include "export/gdal_handles.h"
#include "export/gdal_runtime.h"
#include "export/input_file.h"
#include "export/point_export.h"
#include "points/nearest_neighbour.h"
#include "points/number_text.h"

namespace pqv {
namespace {

ImportResult Refused(std::string message) {
  ImportResult result;
  result.message = std::move(message);
  return result;
}

// A point as it is found in the file, before it becomes a line.
struct FoundPoint {
  std::string where;  // UTF-8: "line 4", "feature 12"
  std::string name;   // UTF-8 or, where it was no UTF-8, code page 936 bytes
  std::string code;
  bool name_is_cp936 = false;
  bool code_is_cp936 = false;
  double east = 0, north = 0;
  std::optional<double> height;
};

// Text of the file in code page 936: UTF-8 when it is UTF-8, else (when the
// format does not say) the bytes as they stand.
bool ToCp936(const std::string& text, bool already_cp936, std::string* bytes) {
  if (already_cp936) {
    *bytes = text;
    return true;
  }
  return Utf8ToCp936(text, bytes);
}

std::string Shown(const std::string& text, bool is_cp936) {
  return is_cp936 ? Cp936ToUtf8(text) : text;
}

// A name or code fit for a coordinate line: no comma, no space, no control
// byte, which would end or cut its field.
bool FitsCoordinateLine(const std::string& bytes) {
  return std::none_of(bytes.begin(), bytes.end(), [](char c) {
    return c == ',' || c == ' ' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
}

class LineWriter {
 public:
  explicit LineWriter(ImportResult* result) : result_(result) {}

  void Write(const FoundPoint& point) {
    std::string name, code;
    if (!ToCp936(point.name, point.name_is_cp936, &name) ||
        !ToCp936(point.code, point.code_is_cp936, &code)) {
      Problem(point, "点名或编码含有代码页 936 无法表示的字符");
      return;
    }
    for (const auto& [field, bytes] : {std::pair{"点名", &name}, std::pair{"编码", &code}}) {
      if (!FitsCoordinateLine(*bytes)) {
        Problem(point, std::string(field) + " \"" + Cp936ToUtf8(*bytes) +
                           "\" 含有逗号、空格或控制字符，坐标行无法容纳");
        return;
      }
    }
    if (!std::isfinite(point.east) || !std::isfinite(point.north) ||
        (point.height && !std::isfinite(*point.height))) {
      Problem(point, "坐标不是数");
      return;
    }
    if (!point.height) ++without_height_;
    lines_.push_back({std::move(name), std::move(code), FormatFixed(point.east, 3),
                      FormatFixed(point.north, 3),
                      point.height ? FormatFixed(*point.height, 3) : std::string()});
    ++result_->points;
  }

  void Problem(const FoundPoint& point, const std::string& why) {
    Problem(point.where + (point.name.empty() ? "" : " (" + Shown(point.name, point.name_is_cp936) + ")") +
            "：未导入：" + why);
  }
  void Problem(std::string text) { result_->problems.push_back(std::move(text)); }

  // Writes the lines taken, as the conversions write theirs.
  void Finish() {
    ConversionResult written = RunConversion([this](ConversionOutput& out) -> std::string {
      for (const Line& line : lines_) {
        AppendOrtiqLine(out, line.name, line.code, line.east, line.north, line.height);
      }
      return "";
    });
    result_->text = std::move(written.text);
    if (without_height_ > 0) {
      Problem(std::to_string(without_height_) + " 个点没有高程：高程字段留空");
    }
  }

 private:
  struct Line {
    std::string name, code, east, north, height;
  };
  ImportResult* result_;
  std::vector<Line> lines_;
  size_t without_height_ = 0;
};

GdalDataset OpenVector(const std::string& path, const char* const* drivers,
                   const char* const* open_options, std::string* error) {
  StartGdal();
  CPLErrorReset();
  GdalDataset dataset(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers,
                                    open_options, nullptr));
  if (!dataset) {
    std::string gdal = LastGdalError();
    *error = "无法读取 " + path + (gdal.empty() ? "" : "：" + gdal);
  }
  return dataset;
}

// ---- CSV ----

ImportResult ImportCsv(const std::string& path, const ImportOptions& options) {
  const bool by_place = !options.csv_columns.empty();
  const char* drivers[] = {"CSV", nullptr};
  const char* open_options[] = {by_place ? "HEADERS=AUTO" : "HEADERS=YES", nullptr};
  std::string error;
  // GDAL's CSV driver takes other endings than .csv when told "CSV:".
  std::string name = path;
  if (std::filesystem::path(path).extension() != ".csv") name = "CSV:" + path;
  GdalDataset dataset = OpenVector(name, drivers, open_options, &error);
  if (!dataset) return Refused(error);
  OGRLayer* layer = dataset->GetLayer(0);
  OGRFeatureDefn* definition = layer->GetLayerDefn();

  // Where each field stands: by the columns given, or by the header's names.
  std::optional<int> place[5];
  const bool has_header = !(definition->GetFieldCount() > 0 &&
                            std::string(definition->GetFieldDefn(0)->GetNameRef()) == "field_1");
  if (by_place) {
    for (size_t i = 0; i < options.csv_columns.size(); ++i) {
      place[static_cast<int>(options.csv_columns[i].field)] = static_cast<int>(i);
    }
  } else {
    std::string header;
    for (int i = 0; i < definition->GetFieldCount(); ++i) {
      std::string cell = definition->GetFieldDefn(i)->GetNameRef();
      header += (i ? "," : "") + cell;
      CsvField field;
      if (CsvFieldNamed(cell, &field) && !place[static_cast<int>(field)]) {
        place[static_cast<int>(field)] = i;
      }
    }
    if (!place[static_cast<int>(CsvField::kEast)] || !place[static_cast<int>(CsvField::kNorth)]) {
      return Refused(path + " 的表头 (" + header +
                     ") 没有东坐标和北坐标列：请用 --columns 按顺序给出各列，如 --columns P,N,E,Z,D");
    }
  }

  ImportResult result;
  LineWriter writer(&result);
  auto cell = [&](OGRFeature* feature, CsvField field) -> std::string {
    const std::optional<int>& i = place[static_cast<int>(field)];
    if (!i || *i >= feature->GetFieldCount()) return "";
    return feature->GetFieldAsString(*i);
  };
  for (OgrFeature feature(layer->GetNextFeature()); feature; feature.reset(layer->GetNextFeature())) {
    FoundPoint point;
    point.where = "第" + std::to_string(feature->GetFID() + (has_header ? 1 : 0)) + "行";
    point.name = cell(feature.get(), CsvField::kName);
    point.code = cell(feature.get(), CsvField::kCode);
    point.name_is_cp936 = !IsUtf8(point.name);
    point.code_is_cp936 = !IsUtf8(point.code);
    std::string east = cell(feature.get(), CsvField::kEast);
    std::string north = cell(feature.get(), CsvField::kNorth);
    std::string height = cell(feature.get(), CsvField::kHeight);
    std::optional<double> e = ReadNumberText(east), n = ReadNumberText(north);
    std::optional<double> h = ReadNumberText(height);
    if (!e || !n || (!h && !IsBlankText(height))) {
      const char* which = !e ? "东坐标" : !n ? "北坐标" : "高程";
      const std::string& text = !e ? east : !n ? north : height;
      writer.Problem(point, std::string(which) + " \"" + Shown(text, !IsUtf8(text)) +
                                "\" 不是数");
      continue;
    }
    point.east = *e;
    point.north = *n;
    point.height = h;
    writer.Write(point);
  }
  writer.Finish();
  result.ok = true;
  return result;
}

// ---- DXF ----

struct Label {
  std::string text;  // UTF-8
  double size = 0;   // 0: not given
  bool height_layer = false;
};

double LabelSize(OGRFeature* feature) {
  OGRStyleMgr manager;
  if (!manager.InitFromFeature(feature)) return 0;
  for (int i = 0; i < manager.GetPartCount(); ++i) {
    std::unique_ptr<OGRStyleTool> part(manager.GetPart(i));
    if (part && part->GetType() == OGRSTCLabel) {
      part->SetUnit(OGRSTUGround);  // metres of the drawing, not millimetres of paper
      GBool unset = TRUE;
      double size = static_cast<OGRStyleLabel*>(part.get())->Size(unset);
      return unset ? 0 : size;
    }
  }
  return 0;
}

ImportResult ImportDxf(const std::string& path) {
  const char* drivers[] = {"DXF", nullptr};
  std::string error;
  GdalDataset dataset = OpenVector(path, drivers, nullptr, &error);
  if (!dataset) return Refused(error);
  OGRLayer* layer = dataset->GetLayer(0);

  std::vector<FoundPoint> points;
  std::vector<Label> labels;
  std::vector<PlanePoint> label_places;
  size_t other_entities = 0;
  const int text_field = layer->GetLayerDefn()->GetFieldIndex("Text");
  for (OgrFeature feature(layer->GetNextFeature()); feature; feature.reset(layer->GetNextFeature())) {
    OGRGeometry* geometry = feature->GetGeometryRef();
    if (!geometry || wkbFlatten(geometry->getGeometryType()) != wkbPoint) {
      ++other_entities;
      continue;
    }
    const OGRPoint* at = geometry->toPoint();
    std::string dxf_layer = feature->GetFieldAsString("Layer");
    std::string text = text_field >= 0 ? feature->GetFieldAsString(text_field) : "";
    if (!text.empty()) {
      labels.push_back({text, LabelSize(feature.get()), dxf_layer == kHeightLabelLayer});
      label_places.push_back({at->getX(), at->getY()});
      continue;
    }
    FoundPoint point;
    point.where = "POINT 实体 " + std::string(feature->GetFieldAsString("EntityHandle"));
    point.code = dxf_layer == "0" ? "" : dxf_layer;
    point.east = at->getX();
    point.north = at->getY();
    if (at->Is3D()) point.height = at->getZ();
    points.push_back(std::move(point));
  }

  // Names: the nearest label within three of its heights (a metre where the
  // label says no height), not a height label: on our own height layer, or a
  // number that is the point's height.
  std::vector<PlanePoint> name_places;
  std::vector<size_t> name_labels;
  for (size_t i = 0; i < labels.size(); ++i) {
    if (!labels[i].height_layer) {
      name_places.push_back(label_places[i]);
      name_labels.push_back(i);
    }
  }
  PlaneIndex names(name_places);
  ImportResult result;
  LineWriter writer(&result);
  size_t number = 0;
  for (FoundPoint& point : points) {
    ++number;
    std::optional<Neighbour> found;
    for (size_t skip = static_cast<size_t>(-1), tries = 0; tries < 2; ++tries) {
      Neighbour nearest = names.Nearest({point.east, point.north}, skip);
      if (nearest.index >= name_labels.size()) break;
      const Label& label = labels[name_labels[nearest.index]];
      std::optional<double> as_number = ReadNumberText(label.text);
      bool is_height = as_number && point.height && std::fabs(*as_number - *point.height) < 0.0005;
      double reach = 3 * (label.size > 0 ? label.size : 1.0 / 3);
      if (nearest.distance > reach) break;
      if (!is_height) {
        found = nearest;
        break;
      }
      skip = nearest.index;  // a height label: the next nearest may be the name
    }
    if (found) {
      point.name = labels[name_labels[found->index]].text;
    } else {
      point.name = "P" + std::to_string(number);
      writer.Problem(point.where + "：点附近没有标注：命名为 " + point.name);
    }
    writer.Write(point);
  }
  if (other_entities > 0) {
    writer.Problem(std::to_string(other_entities) + " 个既非点也非标注的实体 (线、面等) 未读");
  }
  writer.Finish();
  result.ok = true;
  return result;
}

// ---- GeoJSON, GeoPackage, Shapefile ----

// What a GeoPackage says when it knows no system (its srs_id 0).
bool IsUndefinedGeographic(const OGRSpatialReference& system) {
  return system.IsGeographic() && !system.GetAuthorityName(nullptr) &&
         std::string_view(system.GetName() ? system.GetName() : "") == "Undefined geographic SRS";
}

ImportResult ImportGis(const std::string& path, const char* driver,
                       const ImportOptions& options) {
  const char* drivers[] = {driver, nullptr};
  std::string error;
  GdalDataset dataset = OpenVector(path, drivers, nullptr, &error);
  if (!dataset) return Refused(error);

  std::unique_ptr<OGRSpatialReference> grid;
  if (!options.system.IsLocal()) {
    grid = SpatialReferenceOf(options.system, &error);
    if (!grid) return Refused(error);
  }
  ImportResult result;
  LineWriter writer(&result);
  for (int layer_index = 0; layer_index < dataset->GetLayerCount(); ++layer_index) {
    OGRLayer* layer = dataset->GetLayer(layer_index);
    OGRFeatureDefn* definition = layer->GetLayerDefn();
    std::optional<int> place[5];
    for (int i = 0; i < definition->GetFieldCount(); ++i) {
      CsvField field;
      if (CsvFieldNamed(definition->GetFieldDefn(i)->GetNameRef(), &field) &&
          !place[static_cast<int>(field)]) {
        place[static_cast<int>(field)] = i;
      }
    }
    const std::optional<int> name_field = place[static_cast<int>(CsvField::kName)];
    const std::optional<int> code_field = place[static_cast<int>(CsvField::kCode)];
    const std::optional<int> height_field = place[static_cast<int>(CsvField::kHeight)];

    // Into the grid named, or as they stand; degrees never pass as metres.
    std::unique_ptr<OGRCoordinateTransformation> to_grid;
    const OGRSpatialReference* system = layer->GetSpatialRef();
    if (system && (system->IsLocal() || IsUndefinedGeographic(*system))) {
      if (!system->IsLocal()) {
        writer.Problem(std::string("图层 ") + layer->GetName() + " 未指明坐标系 (\"" +
                       system->GetName() + "\")：坐标按原样读取");
      }
      system = nullptr;
    }
    if (system && grid && !system->IsSame(grid.get())) {
      OGRSpatialReference source(*system);
      source.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
      to_grid.reset(OGRCreateCoordinateTransformation(&source, grid.get()));
      if (!to_grid) {
        return Refused("PROJ 无法把 " + path + " 的点位换算到 EPSG:" +
                       std::to_string(options.system.epsg));
      }
    } else if (system && system->IsGeographic() && !grid) {
      return Refused(path + " 的点位是经纬度：请用 --crs EPSG:N 给出要换算到的坐标系 "
                     "(如 EPSG:4547，CGCS2000 3度带高斯-克吕格 中央子午线 114E)");
    }

    size_t other = 0;
    for (OgrFeature feature(layer->GetNextFeature()); feature;
         feature.reset(layer->GetNextFeature())) {
      OGRGeometry* geometry = feature->GetGeometryRef();
      FoundPoint point;
      point.where = "要素 " + std::to_string(feature->GetFID()) +
                    (dataset->GetLayerCount() > 1 ? std::string(" (图层 ") + layer->GetName() + ")"
                                                  : "");
      if (!geometry || wkbFlatten(geometry->getGeometryType()) != wkbPoint) {
        ++other;
        continue;
      }
      const OGRPoint* at = geometry->toPoint();
      double x = at->getX(), y = at->getY(), z = at->Is3D() ? at->getZ() : 0.0;
      if (to_grid && !to_grid->Transform(1, &x, &y, &z)) {
        writer.Problem(point, "无法换算到 EPSG:" + std::to_string(options.system.epsg));
        continue;
      }
      point.east = x;
      point.north = y;
      if (height_field) {
        if (feature->IsFieldSetAndNotNull(*height_field)) {
          point.height = feature->GetFieldAsDouble(*height_field);
        }
      } else if (at->Is3D()) {
        point.height = z;
      }
      if (code_field) point.code = feature->GetFieldAsString(*code_field);
      if (name_field) point.name = feature->GetFieldAsString(*name_field);
      if (point.name.empty()) {
        point.name = "P" + std::to_string(result.points + 1);
        writer.Problem(point.where + "：没有点名：命名为 " + point.name);
      }
      writer.Write(point);
    }
    if (other > 0) {
      writer.Problem("图层 " + std::string(layer->GetName()) + " 中 " + std::to_string(other) +
                     " 个要素不是点，未读");
    }
  }
  writer.Finish();
  result.ok = true;
  return result;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

}  // namespace

ImportResult ImportPoints(const std::string& path, const ImportOptions& options) {
  if (std::string why = WhyNotReadable(path); !why.empty()) return Refused(why);
  const std::string extension = Lower(std::filesystem::path(path).extension().string());
  ImportResult result;
  if (extension == ".csv" || extension == ".txt") {
    result = ImportCsv(path, options);
  } else if (!options.csv_columns.empty()) {
    return Refused("--columns 只用于 CSV 文件 (.csv、.txt)");
  } else if (extension == ".dxf") {
    result = ImportDxf(path);
  } else if (extension == ".geojson" || extension == ".json") {
    result = ImportGis(path, "GeoJSON", options);
  } else if (extension == ".gpkg") {
    result = ImportGis(path, "GPKG", options);
  } else if (extension == ".shp") {
    result = ImportGis(path, "ESRI Shapefile", options);
  } else {
    return Refused("无法由文件名看出 " + path +
                   " 的格式：点位可从 .csv、.txt、.dxf、.geojson、.json、.gpkg、.shp 文件读入");
  }
  if (result.ok && result.points == 0) {
    result.ok = false;
    result.message = path + " 中没有可读的点";
  }
  return result;
}

}  // namespace pqv
