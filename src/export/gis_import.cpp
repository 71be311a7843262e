#include "export/gis_import.h"

#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <optional>

#include "core/language_text.h"
#include "core/numbers.h"
#include "core/utf8_path.h"
#include "core/utf8_text.h"
#include "export/csv_columns.h"
#include "export/found_points.h"
#include "export/gdal_handles.h"
#include "export/gdal_open.h"
#include "export/gdal_read_errors.h"
#include "export/gdal_runtime.h"
#include "export/json_text_scan.h"
#include "export/shapefile_encoding.h"
#include "points/number_text.h"

namespace pqv {
namespace {

// What a GeoPackage says when it knows no system (its srs_id 0).
bool IsUndefinedGeographic(const OGRSpatialReference& system) {
  return system.IsGeographic() && !system.GetAuthorityName(nullptr) &&
         std::string_view(system.GetName() ? system.GetName() : "") == "Undefined geographic SRS";
}

// The fields of a layer that give name, code and height.
struct PointFields {
  std::optional<int> name, code, height;
};

// A field by its own name (KML's "code") goes before one by another of its
// names (KML's "Description"), and that before a bare one (Z).
PointFields FieldsOf(OGRFeatureDefn* definition) {
  std::optional<int> place[5];
  int rank[5] = {};
  for (int i = 0; i < definition->GetFieldCount(); ++i) {
    const std::string name = definition->GetFieldDefn(i)->GetNameRef();
    const std::optional<HeaderWord> word = HeaderWordOf(name);
    if (!word) continue;
    const int f = static_cast<int>(word->field);
    const int of_field = CsvFieldName(word->field) == name ? 3 : word->bare ? 1 : 2;
    if (of_field > rank[f]) {
      place[f] = i;
      rank[f] = of_field;
    }
  }
  return {place[static_cast<int>(CsvField::kName)], place[static_cast<int>(CsvField::kCode)],
          place[static_cast<int>(CsvField::kHeight)]};
}

// How a layer's coordinates come into the grid wanted: transformed (into
// *to_grid), or as they stand; degrees never pass as metres. False with
// *error when they cannot.
bool ToGrid(OGRLayer* layer, const OGRSpatialReference* grid, const std::string& path,
            const ImportOptions& options, LineWriter& writer,
            std::unique_ptr<OGRCoordinateTransformation>* to_grid, std::string* error) {
  const OGRSpatialReference* system = layer->GetSpatialRef();
  // Coordinates taken as they stand must be metres: feet are never read as such.
  if (system && !system->IsGeographic() && !(grid && !system->IsLocal())) {
    const char* unit = nullptr;
    const double metres = system->GetLinearUnits(&unit);
    if (std::fabs(metres - 1) > 1e-12) {
      *error = Speak({"the points of %1 are in %2 (%3 m), not metres: give a system in metres to turn them into "
                      "with --crs EPSG:N",
                      "%1 的点位单位是 %2 (%3 米)，不是米：请用 --crs EPSG:N 给出要换算到的以米为单位的坐标系"},
                     {path, unit ? unit : "?", FormatFixed(metres, 10)});
      return false;
    }
  }
  if (system && (system->IsLocal() || IsUndefinedGeographic(*system))) {
    if (!system->IsLocal()) {
      writer.Problem(Speak({"layer %1 names no coordinate system (\"%2\"): the coordinates are read as they stand",
                            "图层 %1 未指明坐标系 (\"%2\")：坐标按原样读取"},
                           {layer->GetName(), system->GetName()}));
    }
    system = nullptr;
  }
  if (system && grid && !system->IsSame(grid)) {
    OGRSpatialReference source(*system);
    source.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    to_grid->reset(OGRCreateCoordinateTransformation(&source, grid));
    if (!*to_grid) {
      *error = Speak({"PROJ cannot turn the points of %1 into EPSG:%2", "PROJ 无法把 %1 的点位换算到 EPSG:%2"},
                     {path, std::to_string(options.system.epsg)});
      return false;
    }
  } else if (system && system->IsGeographic() && !grid) {
    *error = Speak({"the points of %1 are in degrees: give the system to turn them into with --crs EPSG:N "
                    "(as EPSG:4547, CGCS2000 3-degree Gauss-Kruger, central meridian 114E)",
                    "%1 的点位是经纬度：请用 --crs EPSG:N 给出要换算到的坐标系 "
                    "(如 EPSG:4547，CGCS2000 3度带高斯-克吕格 中央子午线 114E)"},
                   {path});
    return false;
  }
  return true;
}

// The height a field gives: its number (a text "48.275 m" too); none when it
// is empty, and none, listed, when it holds other text.
std::optional<double> HeightOfField(OGRFeature* feature, int field, const FoundPoint& point,
                                    bool raw_text, LineWriter& writer) {
  if (!feature->IsFieldSetAndNotNull(field)) return std::nullopt;
  const OGRFieldType type = feature->GetFieldDefnRef(field)->GetType();
  if (type == OFTReal || type == OFTInteger || type == OFTInteger64) {
    return feature->GetFieldAsDouble(field);
  }
  const std::string text = feature->GetFieldAsString(field);
  if (IsBlankText(text)) return std::nullopt;
  std::optional<double> height = ReadHeightText(text);
  if (!height) writer.NoHeight(point, Shown(text, raw_text && !IsUtf8(text)));
  return height;
}

// What one layer holds, read into the writer.
struct LayerReading {
  const PointFields& fields;
  OGRCoordinateTransformation* to_grid;
  int epsg;
  bool raw_text;
  std::string layer_name;  // where the file has more than one layer
  size_t other = 0;        // features that are no points
};

void TakeFeature(OGRFeature* feature, LayerReading& layer, LineWriter& writer) {
  FoundPoint point;
  point.where = layer.layer_name.empty()
                    ? Speak({"feature %1", "要素 %1"}, {std::to_string(feature->GetFID())})
                    : Speak({"feature %1 (layer %2)", "要素 %1 (图层 %2)"},
                            {std::to_string(feature->GetFID()), layer.layer_name});
  if (layer.fields.code) point.code = feature->GetFieldAsString(*layer.fields.code);
  if (layer.fields.name) point.name = feature->GetFieldAsString(*layer.fields.name);
  point.name_is_cp936 = layer.raw_text && !IsUtf8(point.name);
  point.code_is_cp936 = layer.raw_text && !IsUtf8(point.code);
  const OGRGeometry* geometry = feature->GetGeometryRef();
  if (geometry && !geometry->IsEmpty() && wkbFlatten(geometry->getGeometryType()) != wkbPoint) {
    ++layer.other;
    return;
  }
  // A placemark or feature without coordinates is no point at 0, 0.
  if (!geometry || geometry->IsEmpty()) {
    writer.Problem(point, Speak({"no coordinates (an empty geometry)", "没有坐标 (几何为空)"}));
    return;
  }
  const OGRPoint* at = geometry->toPoint();
  double x = at->getX(), y = at->getY(), z = at->Is3D() ? at->getZ() : 0.0;
  if (!std::isfinite(x) || !std::isfinite(y) || (at->Is3D() && !std::isfinite(z))) {
    writer.Problem(point, Speak({"a coordinate is not a number", "坐标不是数"}));
    return;
  }
  if (layer.to_grid && !layer.to_grid->Transform(1, &x, &y, &z)) {
    writer.Problem(point, Speak({"cannot be turned into EPSG:%1", "无法换算到 EPSG:%1"},
                                {std::to_string(layer.epsg)}));
    return;
  }
  point.east = x;
  point.north = y;
  if (layer.fields.height) {
    point.height = HeightOfField(feature, *layer.fields.height, point, layer.raw_text, writer);
    // An empty height field says there is none, whatever z a tool put beside it.
  } else if (at->Is3D()) {
    point.height = z;
  }
  if (point.name.empty()) {
    point.name = "P" + std::to_string(writer.Written() + 1);
    writer.Problem(Speak({"%1: no name: named %2", "%1：没有点名：命名为 %2"}, {point.where, point.name}));
  }
  writer.Write(point);
}

}  // namespace

ImportResult ImportGis(const std::string& path, const char* driver, const ImportOptions& options) {
  const char* drivers[] = {driver, nullptr};
  // A Shapefile that does not say its code page is read as bytes: UTF-8 where
  // its text is UTF-8, else code page 936.
  const bool raw_text =
      std::string_view(driver) == "ESRI Shapefile" && !ShapefileSaysItsEncoding(path);
  const char* raw_options[] = {"ENCODING=", nullptr};
  if (std::string_view(driver) == "GeoJSON") {
    std::ifstream in(PathOfUtf8(path), std::ios::binary);
    if (std::string refusal = ScanJsonTexts(in, path); !refusal.empty()) return ImportRefused(refusal);
  }
  std::string error;
  GdalDataset dataset = OpenVector(path, drivers, raw_text ? raw_options : nullptr, &error);
  if (!dataset) return ImportRefused(error);

  std::unique_ptr<OGRSpatialReference> grid;
  if (!options.system.IsLocal()) {
    grid = GridReferenceOf(options.system, &error);
    if (!grid) return ImportRefused(error);
  }
  ImportResult result;
  LineWriter writer(&result, options.strict_names);
  for (int layer_index = 0; layer_index < dataset->GetLayerCount(); ++layer_index) {
    OGRLayer* layer = dataset->GetLayer(layer_index);
    std::unique_ptr<OGRCoordinateTransformation> to_grid;
    if (!ToGrid(layer, grid.get(), path, options, writer, &to_grid, &error)) {
      return ImportRefused(error);
    }
    const PointFields fields = FieldsOf(layer->GetLayerDefn());
    LayerReading reading{fields, to_grid.get(), options.system.epsg, raw_text,
                         dataset->GetLayerCount() > 1 ? layer->GetName() : ""};
    GdalReadErrors errors;
    for (OgrFeature feature(layer->GetNextFeature()); feature;
         feature.reset(layer->GetNextFeature())) {
      TakeFeature(feature.get(), reading, writer);
    }
    if (errors.Failed()) {
      return ImportRefused(WithGdalError(
          Speak({"reading %1 broke off: the %2 points read are not imported; the file is incomplete or damaged",
                 "读取 %1 时中断：已读的 %2 个点未导入，文件不完整或已损坏"},
                {path, std::to_string(result.points)}),
          errors.FirstFailure()));
    }
    if (reading.other > 0) {
      writer.Problem(Speak({"%2 features of layer %1 are no points, not read", "图层 %1 中 %2 个要素不是点，未读"},
                           {layer->GetName(), std::to_string(reading.other)}));
    }
  }
  writer.Finish();
  result.ok = true;
  return result;
}

}  // namespace pqv
