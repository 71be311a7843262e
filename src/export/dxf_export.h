// Points written to a DXF drawing through dxflib.
//
// Each point is a block reference (INSERT) of the point symbol on its code's
// layer, with three attributes: NAME above right of the point, HEIGHT below
// it, CODE on a layer that starts switched off. Name, code and height so
// belong to their point by construction, however close the points lie; they
// are the attributes' texts as they stand (heights with three decimals).
//
// The drawing is AutoCAD 2000 (AC1015), the newest dxflib writes, in code page
// 936 ($DWGCODEPAGE ANSI_936), as Chinese CAD programs write theirs: the
// program's names go out as their bytes, and a CAD program on a Chinese PC
// shows the characters. Labels use a text style with SimSun (simsun.ttc).
#pragma once

#include <string>
#include <vector>

#include "core/system_files.h"
#include "export/dxf_names.h"
#include "export/point_export.h"

namespace pqv {

// The layer of a code: "0" for none; a character that DXF forbids in names
// becomes '_' (the CODE attribute keeps the code as it is).
std::string DxfLayerName(const std::string& code);

// Why the points cannot go into a drawing (UTF-8), or "" when they can.
std::string DxfUnwritable(const std::vector<Point>& points);

// Writes the drawing to path (UTF-8); false, with *failure telling why, when
// the system refused a write, or when options.cancel stopped it. ExportPoints
// writes it beside its target (WriteReplacing).
bool WriteDxf(const std::vector<Point>& points, const std::string& path,
              const ExportOptions& options, SystemFailure* failure);

}  // namespace pqv
