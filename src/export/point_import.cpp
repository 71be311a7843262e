#include "export/point_import.h"

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_featurestyle.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "core/language_text.h"
#include "core/numbers.h"
#include "core/utf8_path.h"
#include "core/utf8_text.h"
#include "export/csv_import.h"
#include "export/dat_points.h"
#include "export/dxf_import.h"
#include "export/found_points.h"
#include "export/gdal_handles.h"
#include "export/gdal_open.h"
#include "export/gdal_read_errors.h"
#include "export/gdal_runtime.h"
#include "export/input_file.h"
#include "export/landxml_points.h"
#include "export/point_export.h"
#include "export/shapefile_encoding.h"
#include "points/nearest_neighbour.h"
#include "points/number_text.h"

namespace pqv {
namespace {

// ---- GeoJSON, GeoPackage, Shapefile ----

// What a GeoPackage says when it knows no system (its srs_id 0).
bool IsUndefinedGeographic(const OGRSpatialReference& system) {
  return system.IsGeographic() && !system.GetAuthorityName(nullptr) &&
         std::string_view(system.GetName() ? system.GetName() : "") == "Undefined geographic SRS";
}

// The height of a height field that holds text: the number it writes, or
// none (and *text the field) when it writes something else.
std::optional<double> HeightOfField(OGRFeature* feature, int field, std::string* text) {
  if (!feature->IsFieldSetAndNotNull(field)) return std::nullopt;
  const OGRFieldType type = feature->GetFieldDefnRef(field)->GetType();
  if (type == OFTReal || type == OFTInteger || type == OFTInteger64) {
    return feature->GetFieldAsDouble(field);
  }
  *text = feature->GetFieldAsString(field);
  return ReadNumberText(*text);
}

ImportResult ImportGis(const std::string& path, const char* driver,
                       const ImportOptions& options) {
  const char* drivers[] = {driver, nullptr};
  // A Shapefile that does not say its code page is read as bytes: UTF-8 where
  // its text is UTF-8, else code page 936.
  const bool raw_text =
      std::string_view(driver) == "ESRI Shapefile" && !ShapefileSaysItsEncoding(path);
  const char* raw_options[] = {"ENCODING=", nullptr};
  std::string error;
  GdalDataset dataset = OpenVector(path, drivers, raw_text ? raw_options : nullptr, &error);
  if (!dataset) return ImportRefused(error);

  std::unique_ptr<OGRSpatialReference> grid;
  if (!options.system.IsLocal()) {
    grid = GridReferenceOf(options.system, &error);
    if (!grid) return ImportRefused(error);
  }
  ImportResult result;
  LineWriter writer(&result);
  for (int layer_index = 0; layer_index < dataset->GetLayerCount(); ++layer_index) {
    OGRLayer* layer = dataset->GetLayer(layer_index);
    OGRFeatureDefn* definition = layer->GetLayerDefn();
    // A field by its own name (KML's "code") goes before one by another of
    // its names (KML's "Description").
    std::optional<int> place[5];
    bool own_name[5] = {};
    for (int i = 0; i < definition->GetFieldCount(); ++i) {
      CsvField field;
      const std::string name = definition->GetFieldDefn(i)->GetNameRef();
      if (!CsvFieldNamed(name, &field)) continue;
      const int f = static_cast<int>(field);
      const bool own = CsvFieldName(field) == name;
      if (!place[f] || (own && !own_name[f])) {
        place[f] = i;
        own_name[f] = own;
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
        writer.Problem(Speak({"layer %1 names no coordinate system (\"%2\"): the coordinates are read as they stand",
                              "图层 %1 未指明坐标系 (\"%2\")：坐标按原样读取"},
                             {layer->GetName(), system->GetName()}));
      }
      system = nullptr;
    }
    if (system && grid && !system->IsSame(grid.get())) {
      OGRSpatialReference source(*system);
      source.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
      to_grid.reset(OGRCreateCoordinateTransformation(&source, grid.get()));
      if (!to_grid) {
        return ImportRefused(Speak({"PROJ cannot turn the points of %1 into EPSG:%2", "PROJ 无法把 %1 的点位换算到 EPSG:%2"},
                                   {path, std::to_string(options.system.epsg)}));
      }
    } else if (system && system->IsGeographic() && !grid) {
      return ImportRefused(Speak({"the points of %1 are in degrees: give the system to turn them into with --crs EPSG:N "
                                  "(as EPSG:4547, CGCS2000 3-degree Gauss-Kruger, central meridian 114E)",
                                  "%1 的点位是经纬度：请用 --crs EPSG:N 给出要换算到的坐标系 "
                                  "(如 EPSG:4547，CGCS2000 3度带高斯-克吕格 中央子午线 114E)"},
                                 {path}));
    }

    size_t other = 0;
    GdalReadErrors errors;
    for (OgrFeature feature(layer->GetNextFeature()); feature;
         feature.reset(layer->GetNextFeature())) {
      OGRGeometry* geometry = feature->GetGeometryRef();
      FoundPoint point;
      point.where = dataset->GetLayerCount() > 1
                        ? Speak({"feature %1 (layer %2)", "要素 %1 (图层 %2)"},
                                {std::to_string(feature->GetFID()), layer->GetName()})
                        : Speak({"feature %1", "要素 %1"}, {std::to_string(feature->GetFID())});
      if (!geometry || wkbFlatten(geometry->getGeometryType()) != wkbPoint) {
        ++other;
        continue;
      }
      const OGRPoint* at = geometry->toPoint();
      double x = at->getX(), y = at->getY(), z = at->Is3D() ? at->getZ() : 0.0;
      if (to_grid && !to_grid->Transform(1, &x, &y, &z)) {
        writer.Problem(point, Speak({"cannot be turned into EPSG:%1", "无法换算到 EPSG:%1"},
                                    {std::to_string(options.system.epsg)}));
        continue;
      }
      point.east = x;
      point.north = y;
      if (code_field) point.code = feature->GetFieldAsString(*code_field);
      if (name_field) point.name = feature->GetFieldAsString(*name_field);
      point.name_is_cp936 = raw_text && !IsUtf8(point.name);
      point.code_is_cp936 = raw_text && !IsUtf8(point.code);
      if (height_field) {
        std::string text;
        point.height = HeightOfField(feature.get(), *height_field, &text);
        if (!point.height && !IsBlankText(text)) {
          writer.Problem(Speak({"%1: the height \"%2\" is not a number: the point is imported without a height",
                                "%1：高程 \"%2\" 不是数：此点不带高程导入"},
                               {point.where, Shown(text, !IsUtf8(text))}));
        }
      } else if (at->Is3D()) {
        point.height = z;
      }
      if (point.name.empty()) {
        point.name = "P" + std::to_string(result.points + 1);
        writer.Problem(Speak({"%1: no name: named %2", "%1：没有点名：命名为 %2"}, {point.where, point.name}));
      }
      writer.Write(point);
    }
    if (errors.Failed()) {
      return ImportRefused(Speak({"reading %1 broke off (%2): the %3 points read are not imported; the file is "
                                  "incomplete or damaged",
                                  "读取 %1 时中断 (%2)：已读的 %3 个点未导入，文件不完整或已损坏"},
                                 {path, errors.FirstFailure(), std::to_string(result.points)}));
    }
    if (other > 0) {
      writer.Problem(Speak({"%2 features of layer %1 are no points, not read", "图层 %1 中 %2 个要素不是点，未读"},
                           {layer->GetName(), std::to_string(other)}));
    }
  }
  writer.Finish();
  result.ok = true;
  return result;
}

ImportResult ImportDat(const std::string& path) {
  std::ifstream in(PathOfUtf8(path),
                   std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return ImportRefused(Speak({"cannot read %1", "无法读取 %1"}, {path}));
  return ReadDatText(bytes);
}

ImportResult ImportLandXml(const std::string& path) {
  std::ifstream in(PathOfUtf8(path),
                   std::ios::binary);
  if (!in) return ImportRefused(Speak({"cannot read %1", "无法读取 %1"}, {path}));
  ImportResult result = ReadLandXml([&in](char* buffer, size_t size) {
    in.read(buffer, static_cast<std::streamsize>(size));
    return static_cast<size_t>(in.gcount());
  });
  if (!result.ok) result.message = Speak({"%1: %2", "%1：%2"}, {path, result.message});
  return result;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

}  // namespace

ImportResult ImportPoints(const std::string& path, const ImportOptions& options) {
  if (std::string why = WhyNotReadable(path); !why.empty()) return ImportRefused(why);
  // Degrees are no grid, whatever the format.
  if (std::string error; !options.system.IsLocal() && !GridReferenceOf(options.system, &error)) {
    return ImportRefused(error);
  }
  const std::string extension = Lower(Utf8OfPath(PathOfUtf8(path).extension()));
  ImportResult result;
  if (extension == ".csv" || extension == ".txt") {
    result = ImportCsv(path, options);
  } else if (!options.csv_columns.empty()) {
    return ImportRefused(Speak({"--columns is for CSV files (.csv, .txt) only", "--columns 只用于 CSV 文件 (.csv、.txt)"}));
  } else if (extension == ".dxf") {
    result = ImportDxf(path);
  } else if (extension == ".geojson" || extension == ".json") {
    result = ImportGis(path, "GeoJSON", options);
  } else if (extension == ".gpkg") {
    result = ImportGis(path, "GPKG", options);
  } else if (extension == ".shp") {
    result = ImportGis(path, "ESRI Shapefile", options);
  } else if (extension == ".kml") {
    result = ImportGis(path, "KML", options);
  } else if (extension == ".dat") {
    result = ImportDat(path);
  } else if (extension == ".xml" || extension == ".landxml") {
    result = ImportLandXml(path);
  } else {
    return ImportRefused(Speak({"the name of %1 does not tell its format: points are read from .csv, .txt, .dxf, "
                                ".geojson, .json, .gpkg, .shp, .kml, .dat and .xml (LandXML) files",
                                "无法由文件名看出 %1 的格式：点位可从 .csv、.txt、.dxf、.geojson、.json、.gpkg、.shp、.kml、"
                                ".dat、.xml (LandXML) 文件读入"},
                               {path}));
  }
  if (result.ok && result.points == 0) {
    result.ok = false;
    result.message = Speak({"%1 holds no point that can be read", "%1 中没有可读的点"}, {path});
  }
  return result;
}

}  // namespace pqv
