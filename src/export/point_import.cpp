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
#include "core/utf8_path.h"
#include "core/utf8_text.h"
#include "export/dxf_import.h"
#include "export/found_points.h"
#include "export/gdal_handles.h"
#include "export/gdal_runtime.h"
#include "export/input_file.h"
#include "export/point_export.h"
#include "points/nearest_neighbour.h"
#include "points/number_text.h"

namespace pqv {
namespace {

// A vector file opened read-only by one of the drivers named; on failure
// nothing, and *error says why.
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
  if (PathOfUtf8(path).extension() != ".csv") name = "CSV:" + path;
  GdalDataset dataset = OpenVector(name, drivers, open_options, &error);
  if (!dataset) return ImportRefused(error);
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
      return ImportRefused(path + " 的表头 (" + header +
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
  if (!dataset) return ImportRefused(error);

  std::unique_ptr<OGRSpatialReference> grid;
  if (!options.system.IsLocal()) {
    grid = SpatialReferenceOf(options.system, &error);
    if (!grid) return ImportRefused(error);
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
        return ImportRefused("PROJ 无法把 " + path + " 的点位换算到 EPSG:" +
                       std::to_string(options.system.epsg));
      }
    } else if (system && system->IsGeographic() && !grid) {
      return ImportRefused(path + " 的点位是经纬度：请用 --crs EPSG:N 给出要换算到的坐标系 "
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
  if (std::string why = WhyNotReadable(path); !why.empty()) return ImportRefused(why);
  const std::string extension = Lower(Utf8OfPath(PathOfUtf8(path).extension()));
  ImportResult result;
  if (extension == ".csv" || extension == ".txt") {
    result = ImportCsv(path, options);
  } else if (!options.csv_columns.empty()) {
    return ImportRefused("--columns 只用于 CSV 文件 (.csv、.txt)");
  } else if (extension == ".dxf") {
    result = ImportDxf(path);
  } else if (extension == ".geojson" || extension == ".json") {
    result = ImportGis(path, "GeoJSON", options);
  } else if (extension == ".gpkg") {
    result = ImportGis(path, "GPKG", options);
  } else if (extension == ".shp") {
    result = ImportGis(path, "ESRI Shapefile", options);
  } else {
    return ImportRefused("无法由文件名看出 " + path +
                   " 的格式：点位可从 .csv、.txt、.dxf、.geojson、.json、.gpkg、.shp 文件读入");
  }
  if (result.ok && result.points == 0) {
    result.ok = false;
    result.message = path + " 中没有可读的点";
  }
  return result;
}

}  // namespace pqv
