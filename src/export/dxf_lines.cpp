/*
 * Turns code lines into DXF layers and polylines. DxfLineLayers gathers the layers the lines use,
 * DxfLineHandles counts the handles and WriteDxfLines writes the entities. The last two both ask
 * AtHeight which kind of polyline a line becomes, so they must be given the same lines, points and
 * three_d, or the count no longer fits what is written.
 */
#include "export/dxf_lines.h"

#include <algorithm>

#include "export/dxf_export.h"
#include "export/dxf_text.h"

namespace pqv {
namespace {

// The indices are used unchecked, so each must lie within points. One point without a height makes
// the whole line flat.
bool AtHeight(const CodeLine& line, const std::vector<Point>& points, bool three_d) {
  return three_d && std::all_of(line.points.begin(), line.points.end(),
                                [&](size_t i) { return points[i].height.has_value(); });
}

void Common(const DL_WriterA& w, const std::string& layer, int colour) {
  w.dxfString(100, "AcDbEntity");
  w.dxfString(8, layer);
  w.dxfInt(62, colour > 0 ? colour : 256);
}

}  // namespace

std::vector<DxfLineLayer> DxfLineLayers(const std::vector<CodeLine>& lines) {
  std::vector<DxfLineLayer> layers;
  for (const CodeLine& line : lines) {
    const std::string name = DxfLayerName(line.layer);
    // Compared in capitals, so names that differ only in case, Road and ROAD, share one entry
    // under the spelling that came first.
    auto same = std::find_if(layers.begin(), layers.end(),
                             [&](const DxfLineLayer& layer) { return DxfUpper(layer.name) == DxfUpper(name); });
    if (same == layers.end()) {
      layers.push_back({name, line.colour});
    } else if (same->colour == 0) {
      same->colour = line.colour;
    }
  }
  return layers;
}

size_t DxfLineHandles(const std::vector<CodeLine>& lines, const std::vector<Point>& points,
                      bool three_d) {
  size_t handles = 0;
  for (const CodeLine& line : lines) {
    // One handle for each entity call in WriteDxfLines: POLYLINE, a VERTEX for each point and
    // SEQEND, so a 3D line of 5 points takes 7. An LWPOLYLINE holds its vertices as groups of its
    // own and takes 1.
    handles += AtHeight(line, points, three_d) ? line.points.size() + 2 : 1;
  }
  return handles;
}

void WriteDxfLines(const DL_WriterA& w, const std::vector<CodeLine>& lines,
                   const std::vector<Point>& points, bool three_d) {
  for (const CodeLine& line : lines) {
    const std::string layer = DxfLayerName(line.layer);
    if (!AtHeight(line, points, three_d)) {
      w.entity("LWPOLYLINE");
      Common(w, layer, line.colour);
      w.dxfString(100, "AcDbPolyline");
      w.dxfInt(90, static_cast<int>(line.points.size()));
      w.dxfInt(70, line.closed ? 1 : 0);
      for (size_t i : line.points) {
        w.dxfReal(10, points[i].east);
        w.dxfReal(20, points[i].north);
      }
      continue;
    }
    w.entity("POLYLINE");
    Common(w, layer, line.colour);
    w.dxfString(100, "AcDb3dPolyline");
    w.dxfInt(66, 1);
    w.coord(10, 0.0, 0.0, 0.0);
    w.dxfInt(70, 8 | (line.closed ? 1 : 0));  // a 3D polyline
    for (size_t i : line.points) {
      w.entity("VERTEX");
      Common(w, layer, line.colour);
      w.dxfString(100, "AcDbVertex");
      w.dxfString(100, "AcDb3dPolylineVertex");
      w.coord(10, points[i].east, points[i].north, *points[i].height);
      w.dxfInt(70, 32);  // a vertex of a 3D polyline
    }
    w.entity("SEQEND");
    Common(w, layer, line.colour);
  }
}

}  // namespace pqv
