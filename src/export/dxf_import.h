// Points of a DXF drawing, as ORTIQ coordinate lines.
#pragma once

#include <string>
#include <string_view>

#include "export/point_import.h"

namespace pqv {

// Block references with a name attribute (NAME, PT, 点号, 点名 and the like)
// are points, their code and height from attributes, else from the layer
// and the insertion point; POINT entities take the nearest label (TEXT or
// MTEXT) where it is clearly theirs, and are listed where it is not. A
// drawing cut short is refused as a whole.
ImportResult ImportDxf(const std::string& path, const ImportOptions& options = {});

// The same for the bytes of a drawing; `path` names it in messages.
ImportResult ImportDxfDrawing(std::string_view bytes, const std::string& path,
                              const ImportOptions& options = {});

}  // namespace pqv
