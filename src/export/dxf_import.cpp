#include "export/dxf_import.h"

#include <gdal_priv.h>
#include <ogr_featurestyle.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "export/dxf_export.h"
#include "export/found_points.h"
#include "points/nearest_neighbour.h"
#include "points/number_text.h"

namespace pqv {
namespace {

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

}  // namespace

ImportResult ImportDxf(const std::string& path) {
  const char* drivers[] = {"DXF", nullptr};
  std::string error;
  GdalDataset dataset = OpenVector(path, drivers, nullptr, &error);
  if (!dataset) return ImportRefused(error);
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

}  // namespace pqv
