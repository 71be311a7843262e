#include "export/dxf_import.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <unordered_map>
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
    "CODE", "PCODE", "PTCODE", "PT_CODE", "POINT_CODE", "DESC", "DESCRIPTION", "RAW_DESC",
    "\xb1\xe0\xc2\xeb" /*编码*/, "\xb4\xfa\xc2\xeb" /*代码*/,
    "\xcc\xd8\xd5\xf7\xc2\xeb" /*特征码*/, "\xc3\xe8\xca\xf6" /*描述*/,
    "\xcb\xb5\xc3\xf7" /*说明*/, "\xca\xf4\xd0\xd4" /*属性*/};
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
      point.height = ReadHeightText(height->value);
      if (!point.height) writer.NoHeight(point, Shown(height->value, true));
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
class PointNames {
 public:
  // Labels a GROUP took (label_taken) are no other point's.
  PointNames(const DxfDrawing& drawing, const std::vector<bool>& label_taken) : drawing_(drawing) {
    for (size_t i = 0; i < drawing.labels.size(); ++i) {
      const DxfLabel& label = drawing.labels[i];
      if (label_taken[i] || DxfUpper(label.layer) == kHeightLabelLayer ||
          TrimSpaces(label.text).empty()) {
        continue;
      }
      names_.push_back(i);
      name_places_.push_back({label.at.x, label.at.y});
    }
    for (const DxfPointEntity& point : drawing.points) point_places_.push_back({point.at.x, point.at.y});
    by_name_ = std::make_unique<PlaneIndex>(name_places_);
    by_point_ = std::make_unique<PlaneIndex>(point_places_);
    chosen_.resize(drawing.points.size());
    height_like_.resize(drawing.points.size());
    takers_.assign(names_.size(), 0);
    for (size_t p = 0; p < drawing.points.size(); ++p) Choose(p);
  }

  // The name of point p: its label's text, or empty with *doubt saying why
  // it is not clear, or empty with no doubt where no label is near.
  std::string NameOf(size_t p, std::string* doubt) const {
    if (!chosen_[p]) return "";
    const Neighbour label = *chosen_[p];
    const std::string text = TrimSpaces(drawing_.labels[names_[label.index]].text);
    const Neighbour owner = by_point_->Nearest(name_places_[label.index]);
    if (!height_like_[p].empty()) {
      *doubt = Speak({"the nearest label \"%1\" looks like a height, the next is \"%2\"",
                      "最近的标注 \"%1\" 像是高程，次近的是 \"%2\""},
                     {Cp936ToUtf8(height_like_[p]), Cp936ToUtf8(text)});
    } else if (owner.distance < label.distance - 1e-9) {
      *doubt = Speak({"the nearest label \"%1\" is nearer another point", "最近的标注 \"%1\" 离另一个点更近"},
                     {Cp936ToUtf8(text)});
    } else if (takers_[label.index] > 1) {
      *doubt = Speak({"the nearest label \"%1\" is also the nearest of %2 other points",
                      "最近的标注 \"%1\" 也是另外 %2 个点最近的标注"},
                     {Cp936ToUtf8(text), std::to_string(takers_[label.index] - 1)});
    }
    return doubt->empty() ? text : "";
  }

 private:
  bool WithinReach(const Neighbour& nearest) const {
    if (nearest.index >= names_.size()) return false;
    const double size = drawing_.labels[names_[nearest.index]].height;
    return nearest.distance <= 3 * (size > 0 ? size : 1.0 / 3);
  }
  const std::string& TextOf(const Neighbour& nearest) const {
    return drawing_.labels[names_[nearest.index]].text;
  }

  void Choose(size_t p) {
    const DxfPointEntity& point = drawing_.points[p];
    const std::optional<double> height = HeightOf(point.at, point.has_z);
    Neighbour nearest = by_name_->Nearest(point_places_[p]);
    if (!WithinReach(nearest)) return;
    const std::optional<double> as_number = ReadNumberText(TextOf(nearest));
    if (as_number && height && std::fabs(*as_number - *height) < 0.0005) {
      nearest = by_name_->Nearest(point_places_[p], nearest.index);  // a height label: the name may be next
      if (!WithinReach(nearest)) return;
    } else if (!height && IsHeightLike(TextOf(nearest))) {
      // What looks like a height beside a point without one, and another label
      // near: which is the name is not clear.
      Neighbour next = by_name_->Nearest(point_places_[p], nearest.index);
      if (WithinReach(next)) {
        height_like_[p] = TextOf(nearest);
        nearest = next;
      }
    }
    chosen_[p] = nearest;
    ++takers_[nearest.index];
  }

  const DxfDrawing& drawing_;
  std::vector<size_t> names_;  // the labels that may be names
  std::vector<PlanePoint> name_places_, point_places_;
  std::unique_ptr<PlaneIndex> by_name_, by_point_;
  std::vector<std::optional<Neighbour>> chosen_;  // of names_
  std::vector<std::string> height_like_;          // a nearest label that may be one
  std::vector<size_t> takers_;
};

// What GROUPs tie together, as `export dxf --labels text` writes it: one
// POINT and its TEXTs, the height on the height layer, the code on the code
// layer, the name the one other. Read before any label is matched by
// nearness; point_taken and label_taken say what they took.
struct Grouped {
  std::vector<bool> point_taken, label_taken;
};

Grouped TakeGroups(const DxfDrawing& drawing, LineWriter& writer) {
  Grouped taken{std::vector<bool>(drawing.points.size()), std::vector<bool>(drawing.labels.size())};
  std::unordered_map<std::string, size_t> points, labels;
  for (size_t i = 0; i < drawing.points.size(); ++i) {
    if (!drawing.points[i].handle.empty()) points.emplace(drawing.points[i].handle, i);
  }
  for (size_t i = 0; i < drawing.labels.size(); ++i) {
    if (!drawing.labels[i].handle.empty()) labels.emplace(drawing.labels[i].handle, i);
  }
  for (const std::vector<std::string>& group : drawing.groups) {
    std::vector<size_t> in_points, names, in_labels;
    std::optional<size_t> height, code;
    for (const std::string& handle : group) {
      if (auto p = points.find(handle); p != points.end()) in_points.push_back(p->second);
      auto l = labels.find(handle);
      if (l == labels.end()) continue;
      in_labels.push_back(l->second);
      const std::string layer = DxfUpper(drawing.labels[l->second].layer);
      if (layer == kHeightLabelLayer) height = l->second;
      else if (layer == kCodeLabelLayer) code = l->second;
      else names.push_back(l->second);
    }
    if (in_points.size() != 1 || names.size() != 1 || taken.point_taken[in_points[0]]) continue;
    if (std::any_of(in_labels.begin(), in_labels.end(), [&](size_t l) { return taken.label_taken[l]; })) continue;
    const DxfPointEntity& entity = drawing.points[in_points[0]];
    FoundPoint point;
    point.where = entity.where;
    point.name_is_cp936 = point.code_is_cp936 = true;
    point.name = TrimSpaces(drawing.labels[names[0]].text);
    point.code = code ? TrimSpaces(drawing.labels[*code].text) : CodeOfLayer(entity.layer);
    point.east = entity.at.x;
    point.north = entity.at.y;
    // The height label says the height, in a flat drawing too.
    point.height = HeightOf(entity.at, entity.has_z);
    if (height) {
      point.height = ReadHeightText(drawing.labels[*height].text);
      if (!point.height) writer.NoHeight(point, Shown(drawing.labels[*height].text, true));
    }
    taken.point_taken[in_points[0]] = true;
    for (size_t l : in_labels) taken.label_taken[l] = true;
    if (!point.name.empty()) {
      writer.Write(point);
    } else {
      writer.Problem(point, Speak({"the name label in its GROUP is empty", "组 (GROUP) 中的点名标注是空的"}));
    }
  }
  return taken;
}

void TakePoints(const DxfDrawing& drawing, LineWriter& writer) {
  const Grouped grouped = TakeGroups(drawing, writer);
  const PointNames names(drawing, grouped.label_taken);
  for (size_t p = 0; p < drawing.points.size(); ++p) {
    if (grouped.point_taken[p]) continue;
    const DxfPointEntity& entity = drawing.points[p];
    FoundPoint point;
    point.where = entity.where;
    point.name_is_cp936 = point.code_is_cp936 = true;
    point.code = CodeOfLayer(entity.layer);
    point.east = entity.at.x;
    point.north = entity.at.y;
    point.height = HeightOf(entity.at, entity.has_z);
    std::string doubt;
    point.name = names.NameOf(p, &doubt);
    if (!doubt.empty()) {
      writer.Problem(point, Speak({"the name is uncertain: %1", "点名不确定：%1"}, {doubt}));
      continue;
    }
    if (point.name.empty()) {
      point.name = "P" + std::to_string(p + 1);
      writer.Problem(Speak({"%1: no label near the point: named %2", "%1：点附近没有标注：命名为 %2"},
                           {point.where, point.name}));
    }
    writer.Write(point);
  }
}

}  // namespace

ImportResult ImportDxf(const std::string& path, const ImportOptions& options) {
  std::ifstream file(PathOfUtf8(path), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file && !file.eof()) return ImportRefused(Speak({"cannot read %1", "无法读取 %1"}, {path}));
  return ImportDxfDrawing(bytes, path, options);
}

ImportResult ImportDxfDrawing(std::string_view bytes, const std::string& path,
                              const ImportOptions& options) {
  const DxfDrawing drawing = ReadDxfDrawing(bytes);
  if (!drawing.error.empty()) return ImportRefused(Speak({"%1: %2", "%1：%2"}, {path, drawing.error}));

  ImportResult result;
  LineWriter writer(&result, options.strict_names);
  for (const std::string& refused : drawing.refused) writer.Problem(refused);
  // Survey drawings often keep the units of the template they began from
  // (millimetres, in AutoCAD's metric one) while they are drawn in metres:
  // the coordinates are taken as metres, and the drawing's word is said.
  if (drawing.units != 0 && drawing.units != 6) {
    writer.Problem(Speak({"the drawing says its units are not metres ($INSUNITS %1): its coordinates are taken "
                          "as metres, as survey drawings are drawn; scale it first where they are not",
                          "图形的单位设置不是米 ($INSUNITS %1)：坐标按测量图形的习惯作米读取；若确非米，请先缩放图形"},
                         {std::to_string(drawing.units)}));
  }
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
