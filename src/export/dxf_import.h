// Points of a DXF drawing, as ORTIQ coordinate lines.
#pragma once

#include <string>

#include "export/point_import.h"

namespace pqv {

// POINT entities: the layer is the code, the nearest label not on the height
// layer the name.
ImportResult ImportDxf(const std::string& path);

}  // namespace pqv
