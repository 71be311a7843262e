// What a DXF drawing holds for the points import: point entities, labels and
// block references with their attributes, read from the drawing's group codes
// strictly. A drawing cut short (no EOF) or broken in its structure is not
// read at all; an entity whose coordinate is not a number, or whose text
// cannot be read, is refused on its own and listed. Pure: no file, no GDAL.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "export/dxf_text.h"

namespace pqv {

struct DxfPlace {
  double x = 0, y = 0, z = 0;  // world coordinates
};

// Texts are code page 936 bytes, escapes and formatting decoded.
struct DxfPointEntity {
  std::string where;  // UTF-8: "POINT 实体 1A (第 120 行)"
  std::string handle;  // as the drawing writes it: "1A"; empty where it has none
  std::string layer;
  DxfPlace at;
  bool has_z = false;
};

struct DxfLabel {  // TEXT or MTEXT
  std::string where;
  std::string handle;
  std::string layer;
  std::string text;
  DxfPlace at;
  double height = 0;  // 0: not given
};

struct DxfAttribute {
  std::string tag;
  std::string value;
};

struct DxfBlockReference {  // INSERT
  std::string where;
  std::string layer;
  std::string block;
  DxfPlace at;
  bool has_z = false;
  std::vector<DxfAttribute> attributes;
};

struct DxfDrawing {
  std::string error;  // UTF-8: why the drawing cannot be read; empty when it was
  DxfEncoding encoding;
  std::vector<DxfPointEntity> points;
  std::vector<DxfLabel> labels;
  std::vector<DxfBlockReference> references;
  std::vector<std::vector<std::string>> groups;  // the handles of each GROUP's entities
  std::vector<std::string> refused;  // UTF-8: the entities not taken, each with why
  size_t polylines = 0;              // of model space: the lines of a drawing, not its points
  size_t other_entities = 0;         // of model space, none of the above
  int units = 0;                     // $INSUNITS: 0 none given, 6 metres, 4 millimetres ...
};

DxfDrawing ReadDxfDrawing(std::string_view bytes);

}  // namespace pqv
