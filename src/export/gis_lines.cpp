/*
 * Writes coded lines as features of a GDAL vector layer. CreateLinesLayer makes a layer and has
 * CreateLineFields add the fields, which a caller can also do on a layer that already holds other
 * features. WriteGisLines then adds one feature a line, looking its vertices up in places by point
 * index. The with_z and polygons flags choose the layer's geometry type first and the features'
 * geometry later, so both calls need the same values.
 */
#include "export/gis_lines.h"

#include <ogrsf_frmts.h>

#include "core/language_text.h"
#include "core/utf8_text.h"
#include "export/gdal_handles.h"
#include "export/gdal_runtime.h"

namespace pqv {
namespace {

// The result is false in every case, so a caller can set the error and return in one statement.
bool Failed(const std::string& message, std::string* error) {
  const std::string gdal = LastGdalError();
  *error = gdal.empty() ? message : message + ": " + gdal;
  return false;
}

// A template, so that one body serves the ring and the line string. The indices are not checked
// against places, and back_to_first needs a line with at least one point.
template <typename Curve>
void AddVertices(Curve& curve, const CodeLine& line, const FilePlaces& places, bool with_z,
                 bool back_to_first) {
  auto add = [&](size_t index) {
    const std::array<double, 3>& p = places[index];
    if (with_z) {
      curve.addPoint(p[0], p[1], p[2]);
    } else {
      curve.addPoint(p[0], p[1]);
    }
  };
  for (size_t index : line.points) add(index);
  if (back_to_first) add(line.points.front());
}

}  // namespace

// wkbUnknown lets one layer take points, line strings and polygons together.
OGRwkbGeometryType AnyGeometry(bool with_z) { return with_z ? OGR_GT_SetZ(wkbUnknown) : wkbUnknown; }

bool CreateLineFields(OGRLayer* layer) {
  struct Field {
    const char* name;
    OGRFieldType type;
  } fields[] = {{"code", OFTString}, {"string", OFTString}, {"points", OFTInteger}, {"closed", OFTInteger}};
  for (const Field& field : fields) {
    // A field the layer already has, such as the points' own code, is kept and shared rather than
    // added twice.
    if (layer->GetLayerDefn()->GetFieldIndex(field.name) >= 0) continue;
    OGRFieldDefn definition(field.name, field.type);
    if (layer->CreateField(&definition) != OGRERR_NONE) return false;
  }
  return true;
}

OGRLayer* CreateLinesLayer(GDALDataset* dataset, bool with_z, bool polygons,
                           const OGRSpatialReference* system, std::vector<const char*> layer_options,
                           std::string* error) {
  const OGRwkbGeometryType type =
      polygons ? AnyGeometry(with_z) : (with_z ? OGR_GT_SetZ(wkbLineString) : wkbLineString);
  // GDAL finds the end of an option list by its null pointer. The vector is passed by value, so
  // the caller's list stays without it.
  layer_options.push_back(nullptr);
  OGRLayer* layer = dataset->CreateLayer("lines", const_cast<OGRSpatialReference*>(system), type,
                                         const_cast<char**>(layer_options.data()));
  if (!layer || !CreateLineFields(layer)) {
    Failed(Speak({"cannot write the lines layer", "无法写入线图层"}), error);
    return nullptr;
  }
  return layer;
}

bool WriteGisLines(OGRLayer* layer, const std::vector<CodeLine>& lines, const FilePlaces& places,
                   bool with_z, bool polygons, std::string* error) {
  // The layer made by CreateLinesLayer has no name field; one shared with the points may.
  const bool named = layer->GetLayerDefn()->GetFieldIndex("name") >= 0;
  for (const CodeLine& line : lines) {
    OgrFeature feature(OGRFeature::CreateFeature(layer->GetLayerDefn()));
    if (named) feature->SetField("name", Cp936ToUtf8(line.Name()).c_str());
    feature->SetField("code", Cp936ToUtf8(line.code).c_str());
    feature->SetField("string", line.string.c_str());
    feature->SetField("points", static_cast<int>(line.points.size()));
    feature->SetField("closed", line.closed ? 1 : 0);
    if (line.closed && polygons) {
      OGRLinearRing ring;
      // The ring must end where it began: a closed line of 3 points gives 4 vertices, while the
      // points field still says 3.
      AddVertices(ring, line, places, with_z, true);
      OGRPolygon polygon;
      polygon.addRing(&ring);
      // SetGeometry and addRing copy what they are given, so the local ring and polygon may go at
      // the end of the block.
      feature->SetGeometry(&polygon);
    } else {
      OGRLineString string;
      AddVertices(string, line, places, with_z, line.closed);
      feature->SetGeometry(&string);
    }
    // The first failure ends the writing; the features created before it are not taken back.
    if (layer->CreateFeature(feature.get()) != OGRERR_NONE) {
      return Failed(Speak({"cannot write the line %1", "无法写入线 %1"}, {Cp936ToUtf8(line.Name())}), error);
    }
  }
  return true;
}

}  // namespace pqv
