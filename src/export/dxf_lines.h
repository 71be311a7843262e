// The lines of the code table in a DXF drawing: each line a polyline on its
// code's layer, in its code's colour (by layer where the table gives none),
// closed where the line is. A 3D polyline (POLYLINE with its VERTEX entities)
// where every point of the line has a height and the drawing is 3D, else a
// LWPOLYLINE at no elevation. Written group by group: dxflib's own polylines
// have no handles.
#pragma once

#include <dl_writer_ascii.h>

#include <cstddef>
#include <string>
#include <vector>

#include "linework/code_lines.h"
#include "points/point_set.h"

namespace pqv {

struct DxfLineLayer {
  std::string name;  // as DxfLayerName makes it
  int colour;        // of its first line that gives one; 0 when none does
};

std::vector<DxfLineLayer> DxfLineLayers(const std::vector<CodeLine>& lines);

// The handles the lines take.
size_t DxfLineHandles(const std::vector<CodeLine>& lines, const std::vector<Point>& points,
                      bool three_d);

void WriteDxfLines(const DL_WriterA& w, const std::vector<CodeLine>& lines,
                   const std::vector<Point>& points, bool three_d);

}  // namespace pqv
