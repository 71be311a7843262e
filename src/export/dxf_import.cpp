#include "export/dxf_import.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "core/language_text.h"
#include "core/utf8_path.h"
#include "core/utf8_text.h"
#include "export/dxf_drawing.h"
#include "export/dxf_names.h"
#include "export/found_points.h"
#include "points/nearest_neighbour.h"
#include "points/number_text.h"

namespace pqv {
namespace {

// Attribute tags as CAD programs and surveyors name them (ASCII in capitals,
// Chinese in code page 936).
const std::vector<std::string> kNameTags = {
    "NAME", "PT", "POINT", "PNAME", "PTNAME", "POINTNAME", "PT_NAME", "POINT_NAME", "PNO", "PID",
    "ID", "NO", "\xb5\xe3\xba\xc5" /*点号*/, "\xb5\xe3\xc3\xfb" /*点名*/,
    "\xc3\xfb\xb3\xc6" /*名称*/, "\xb5\xe3\xc3\xfb\xb3\xc6" /*点名称*/};
const std::vector<std::string> kCodeTags = {
    "CODE", "PCODE", "PTCODE", "PT_CODE", "POINT_CODE", "\xb1\xe0\xc2\xeb" /*编码*/,
    "\xb4\xfa\xc2\xeb" /*代码*/, "\xcc\xd8\xd5\xf7\xc2\xeb" /*特征码*/};
const std::vector<std::string> kHeightTags = {
    "HEIGHT", "ELEV", "ELEVATION", "H", "Z", "HT", "\xb8\xdf\xb3\xcc" /*高程*/,
    "\xb8\xdf\xb6\xc8" /*高度*/};

const DxfAttribute* Tagged(const DxfBlockReference& reference, const std::vector<std::string>& tags) {
  for (const std::string& tag : tags) {
    for (const DxfAttribute& attribute : reference.attributes) {
      if (DxfUpper(attribute.tag) == tag) return &attribute;
    }
  }
  return nullptr;
}

std::string TrimSpaces(const std::string& text) {
  const size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// A layer is the code of what lies on it; layer "0" is no code.
std::string CodeOfLayer(const std::string& layer) { return layer == "0" ? "" : layer; }

// An insertion point or point entity at height 0 is taken as a flat drawing's.
std::optional<double> HeightOf(const DxfPlace& at, bool has_z) {
  if (has_z && at.z != 0) return at.z;
  return std::nullopt;
}

// A block reference with a name attribute is a point: name, code and height
// from its attributes, or the code from its layer and the height from its
// insertion point.
void TakeReference(const DxfBlockReference& reference, LineWriter& writer) {
  FoundPoint point;
  point.where = reference.where;
  point.name_is_cp936 = point.code_is_cp936 = true;
  point.name = TrimSpaces(Tagged(reference, kNameTags)->value);
  const DxfAttribute* code = Tagged(reference, kCodeTags);
  point.code = code ? TrimSpaces(code->value) : CodeOfLayer(reference.layer);
  point.east = reference.at.x;
  point.north = reference.at.y;
  if (const DxfAttribute* height = Tagged(reference, kHeightTags)) {
    if (!IsBlankText(height->value)) {
      point.height = ReadNumberText(height->value);
      if (!point.height) {
        writer.Problem(point, Speak({"the height attribute \"%1\" is not a number", "高程属性 \"%1\" 不是数"},
                                    {Cp936ToUtf8(height->value)}));
        return;
      }
    }
  } else {
    point.height = HeightOf(reference.at, reference.has_z);
  }
  if (point.name.empty()) {
    writer.Problem(point, Speak({"the name attribute is empty", "点名属性是空的"}));
    return;
  }
  writer.Write(point);
}

// A number with a decimal point, as heights are labelled ("12.345").
bool IsHeightLike(const std::string& text) {
  return ReadNumberText(text) && text.find('.') != std::string::npos;
}

// POINT entities take their names from the nearest label, where that label
// is clearly theirs: within three of its text heights (a metre where it has
// none), not a height (on the height layer, or the point's height as a
// number; beside a point without height, a label that looks like a height
// and another label near leave the name in doubt), not nearer to another
// point, and no other point's nearest.
void TakePoints(const DxfDrawing& drawing, LineWriter& writer) {
  std::vector<size_t> names;  // the labels that may be names
  std::vector<PlanePoint> name_places;
  for (size_t i = 0; i < drawing.labels.size(); ++i) {
    const DxfLabel& label = drawing.labels[i];
    if (DxfUpper(label.layer) == kHeightLabelLayer || TrimSpaces(label.text).empty()) continue;
    names.push_back(i);
    name_places.push_back({label.at.x, label.at.y});
  }
  std::vector<PlanePoint> point_places;
  for (const DxfPointEntity& point : drawing.points) point_places.push_back({point.at.x, point.at.y});
  const PlaneIndex by_name(name_places);
  const PlaneIndex by_point(point_places);

  std::vector<std::optional<Neighbour>> chosen(drawing.points.size());  // of names
  std::vector<std::string> height_like(drawing.points.size());  // a nearest label that may be one
  std::vector<size_t> takers(names.size(), 0);
  auto within_reach = [&](const Neighbour& nearest) {
    if (nearest.index >= names.size()) return false;
    const double size = drawing.labels[names[nearest.index]].height;
    return nearest.distance <= 3 * (size > 0 ? size : 1.0 / 3);
  };
  auto text_of = [&](const Neighbour& nearest) -> const std::string& {
    return drawing.labels[names[nearest.index]].text;
  };
  for (size_t p = 0; p < drawing.points.size(); ++p) {
    const DxfPointEntity& point = drawing.points[p];
    const std::optional<double> height = HeightOf(point.at, point.has_z);
    Neighbour nearest = by_name.Nearest(point_places[p]);
    if (!within_reach(nearest)) continue;
    const std::optional<double> as_number = ReadNumberText(text_of(nearest));
    if (as_number && height && std::fabs(*as_number - *height) < 0.0005) {
      nearest = by_name.Nearest(point_places[p], nearest.index);  // a height label: the name may be next
      if (!within_reach(nearest)) continue;
    } else if (!height && IsHeightLike(text_of(nearest))) {
      // What looks like a height beside a point without one, and another label
      // near: which is the name is not clear.
      Neighbour next = by_name.Nearest(point_places[p], nearest.index);
      if (within_reach(next)) {
        height_like[p] = text_of(nearest);
        nearest = next;
      }
    }
    chosen[p] = nearest;
    ++takers[nearest.index];
  }

  for (size_t p = 0; p < drawing.points.size(); ++p) {
    const DxfPointEntity& entity = drawing.points[p];
    FoundPoint point;
    point.where = entity.where;
    point.name_is_cp936 = point.code_is_cp936 = true;
    point.code = CodeOfLayer(entity.layer);
    point.east = entity.at.x;
    point.north = entity.at.y;
    point.height = HeightOf(entity.at, entity.has_z);
    if (!chosen[p]) {
      point.name = "P" + std::to_string(p + 1);
      writer.Problem(Speak({"%1: no label near the point: named %2", "%1：点附近没有标注：命名为 %2"},
                           {point.where, point.name}));
      writer.Write(point);
      continue;
    }
    const Neighbour label = *chosen[p];
    const std::string text = TrimSpaces(drawing.labels[names[label.index]].text);
    const Neighbour owner = by_point.Nearest(name_places[label.index]);
    std::string doubt;
    if (!height_like[p].empty()) {
      doubt = Speak({"the nearest label \"%1\" looks like a height, the next is \"%2\"",
                     "最近的标注 \"%1\" 像是高程，次近的是 \"%2\""},
                    {Cp936ToUtf8(height_like[p]), Cp936ToUtf8(text)});
    } else if (owner.distance < label.distance - 1e-9) {
      doubt = Speak({"the nearest label \"%1\" is nearer another point", "最近的标注 \"%1\" 离另一个点更近"},
                    {Cp936ToUtf8(text)});
    } else if (takers[label.index] > 1) {
      doubt = Speak({"the nearest label \"%1\" is also the nearest of %2 other points",
                     "最近的标注 \"%1\" 也是另外 %2 个点最近的标注"},
                    {Cp936ToUtf8(text), std::to_string(takers[label.index] - 1)});
    }
    if (!doubt.empty()) {
      writer.Problem(point, Speak({"the name is uncertain: %1", "点名不确定：%1"}, {doubt}));
      continue;
    }
    point.name = text;
    writer.Write(point);
  }
}

}  // namespace

ImportResult ImportDxf(const std::string& path) {
  std::ifstream file(PathOfUtf8(path), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file && !file.eof()) return ImportRefused(Speak({"cannot read %1", "无法读取 %1"}, {path}));
  return ImportDxfDrawing(bytes, path);
}

ImportResult ImportDxfDrawing(std::string_view bytes, const std::string& path) {
  const DxfDrawing drawing = ReadDxfDrawing(bytes);
  if (!drawing.error.empty()) return ImportRefused(Speak({"%1: %2", "%1：%2"}, {path, drawing.error}));

  ImportResult result;
  LineWriter writer(&result);
  for (const std::string& refused : drawing.refused) writer.Problem(refused);
  size_t symbols = 0;
  for (const DxfBlockReference& reference : drawing.references) {
    if (Tagged(reference, kNameTags)) {
      TakeReference(reference, writer);
    } else if (!reference.attributes.empty()) {
      std::string tags;
      for (const DxfAttribute& attribute : reference.attributes) {
        tags += (tags.empty() ? "" : Speak({", ", "、"})) + Cp936ToUtf8(attribute.tag);
      }
      writer.Problem(Speak({"%1: not imported: no name (NAME, PT, 点号, 点名 and the like) among its attributes (%2)",
                            "%1：未导入：属性 (%2) 中没有点名 (NAME、PT、点号、点名 等)"},
                           {reference.where, tags}));
    } else {
      ++symbols;
    }
  }
  TakePoints(drawing, writer);
  if (drawing.other_entities + symbols > 0) {
    writer.Problem(Speak({"%1 entities that are neither points nor labels (lines, areas, block references without "
                          "attributes and the like) not read",
                          "%1 个既非点也非标注的实体 (线、面、无属性的块参照等) 未读"},
                         {std::to_string(drawing.other_entities + symbols)}));
  }
  writer.Finish();
  result.ok = true;
  return result;
}

}  // namespace pqv
