/*
 * Reads the text of an ASCII DXF into points, labels, block references, groups and counts of the
 * rest. The file is pairs of lines, a group code and its value; the reader gathers the pairs of
 * one entity and converts it when the next code 0 arrives. A block reference stays open after its
 * conversion so that the attributes following it can join it. What spoils the whole drawing goes
 * into its error, what spoils one entity into its list of refusals. The gathered values are views
 * into the input, which must stay alive while it is read.
 */
#include "export/dxf_drawing.h"

#include <cmath>
#include <optional>
#include <utility>

#include "core/language_text.h"
#include "core/utf8_text.h"
#include "export/found_points.h"
#include "points/number_text.h"

namespace pqv {
namespace {

struct Group {
  int code = 0;
  std::string_view value;
};

// One entity as it stands in the file: its type, where it starts, its groups.
struct RawEntity {
  std::string_view type;
  size_t line = 0;
  std::vector<Group> groups;

  // Gives the first group with the code. Codes that may repeat, such as 3 and 340, are walked over
  // in the groups directly.
  const Group* Find(int code) const {
    for (const Group& group : groups) {
      if (group.code == code) return &group;
    }
    return nullptr;
  }
  // The fallback stands in for an absent group only; a group present with an empty value gives the
  // empty value.
  std::string_view Value(int code, std::string_view otherwise = "") const {
    const Group* group = Find(code);
    return group ? group->value : otherwise;
  }
};

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A group code: digits, perhaps a sign, spaces around.
std::optional<int> GroupCode(std::string_view line) {
  line = Trimmed(line);
  bool negative = !line.empty() && line.front() == '-';
  if (negative) line.remove_prefix(1);
  // Six digits at most keep the code below 1,000,000, so the sum cannot overflow an int.
  if (line.empty() || line.size() > 6) return std::nullopt;
  int code = 0;
  for (char c : line) {
    if (c < '0' || c > '9') return std::nullopt;
    code = code * 10 + (c - '0');
  }
  return negative ? -code : code;
}

// The drawing's lines, LF or CR LF, one by one.
class Lines {
 public:
  explicit Lines(std::string_view bytes) : bytes_(bytes) {}
  // A last line without a line feed is still given, and a line feed at the very end adds no empty
  // line after it.
  bool Next(std::string_view* line) {
    if (at_ >= bytes_.size()) return false;
    size_t end = bytes_.find('\n', at_);
    if (end == std::string_view::npos) end = bytes_.size();
    *line = bytes_.substr(at_, end - at_);
    if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
    at_ = end + 1;
    ++number_;
    return true;
  }
  // The number, counted from 1, of the line last given; 0 before the first.
  size_t number() const { return number_; }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
  size_t number_ = 0;
};

// World coordinates of a point of an object's own coordinate system, given
// by its extrusion direction (AutoCAD's arbitrary axis algorithm).
DxfPlace ToWorld(DxfPlace p, double nx, double ny, double nz) {
  const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
  // The usual direction (0, 0, 1) leaves the point as it is, and so does a direction without
  // length, which could not be normalised.
  if (!(length > 0) || (nx == 0 && ny == 0 && nz > 0)) return p;
  nx /= length, ny /= length, nz /= length;
  double ax, ay, az;
  // Close to the Z axis the cross product with (0, 0, 1) shrinks towards zero, so the Y axis is
  // used there. For N = (0, 0, -1) the X axis becomes (-1, 0, 0) and the Y axis (0, 1, 0): the
  // point (10, 20, 5) goes to (-10, 20, -5).
  if (std::fabs(nx) < 1.0 / 64 && std::fabs(ny) < 1.0 / 64) {
    ax = nz, ay = 0, az = -nx;  // (0, 1, 0) x N
  } else {
    ax = -ny, ay = nx, az = 0;  // (0, 0, 1) x N
  }
  const double a = std::sqrt(ax * ax + ay * ay + az * az);
  ax /= a, ay /= a, az /= a;
  // The Y axis is N x A; both are unit vectors at right angles, so it needs no normalising.
  const double bx = ny * az - nz * ay, by = nz * ax - nx * az, bz = nx * ay - ny * ax;
  return {p.x * ax + p.y * bx + p.z * nx, p.x * ay + p.y * by + p.z * ny,
          p.x * az + p.y * bz + p.z * nz};
}

// A state machine over the groups: the section it is in, the entity being gathered and the
// reference still open for attributes. Read drives it once over a whole file.
class DrawingReader {
 public:
  explicit DrawingReader(DxfDrawing* drawing) : d_(drawing) {}

  void Read(std::string_view bytes) {
    if (bytes.starts_with("AutoCAD Binary DXF")) {
      d_->error = Speak({"this is a binary DXF, which cannot be read: save it as ASCII (text) DXF in the CAD program",
                         "这是二进制 DXF，无法读取：请在 CAD 程序中另存为 ASCII (文本) DXF"});
      return;
    }
    // With the mark left on, the first line would not parse as a group code and the drawing would
    // be refused.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    Lines lines(bytes);
    std::string_view code_line, value;
    bool ended = false;
    while (!ended && lines.Next(&code_line)) {
      // Taken before the value is read, so messages name the line of the code and not the one
      // after it.
      const size_t line = lines.number();
      std::optional<int> code = GroupCode(code_line);
      // Comes before the check of the code, so a file cut off within its last code line is
      // reported as incomplete rather than as damaged.
      if (!lines.Next(&value)) break;  // a code without its value: cut short
      if (!code) {
        d_->error = Speak({"line %1 should be a group code but is \"%2\": not a DXF drawing, or damaged",
                           "第 %1 行应是组码，却是 \"%2\"：不是 DXF 图形，或已损坏"},
                          {std::to_string(line), Printable(code_line)});
        return;
      }
      ended = Take(*code, value, line);
    }
    // Only the EOF entry proves the file whole, so without it the points, labels and references
    // already read are dropped.
    if (!ended) {
      d_->error = Speak({"the drawing is incomplete: the file ends at line %1 without its end mark (EOF): it may be "
                         "cut short; no point was imported",
                         "图形不完整：文件在第 %1 行结束，没有结束标记 (EOF)：文件可能被截断，没有导入任何点"},
                        {std::to_string(lines.number())});
      d_->points.clear();
      d_->labels.clear();
      d_->references.clear();
    }
  }

 private:
  // One group; true at the drawing's end.
  bool Take(int code, std::string_view value, size_t line) {
    if (code == 0) {
      // Must come before the section or the entity changes, as Finish looks at both for the entity
      // just ended.
      Finish();
      value = Trimmed(value);
      if (value == "EOF") return true;
      if (value == "SECTION") {
        // "?" marks a section whose name is still to come, in group 2.
        section_ = "?";
        return false;
      }
      if (value == "ENDSEC") {
        section_.clear();
        return false;
      }
      // Entities of other sections are not gathered, so those within block definitions do not
      // count as points of the drawing.
      if (section_ == "ENTITIES" || (section_ == "OBJECTS" && value == "GROUP")) {
        entity_ = RawEntity{value, line, {}};
        in_entity_ = true;
      }
      return false;
    }
    if (section_ == "?" && code == 2) {
      section_ = std::string(Trimmed(value));
      return false;
    }
    if (section_ == "HEADER") {
      if (code == 9) variable_ = Trimmed(value);
      else if (variable_ == "$ACADVER" && code == 1) version_ = Trimmed(value);
      else if (variable_ == "$DWGCODEPAGE" && code == 3) code_page_ = Trimmed(value);
      else if (variable_ == "$INSUNITS" && code == 70) d_->units = static_cast<int>(ReadNumberText(value).value_or(0));
      // Worked out anew after each header group, so the version and the code page may come in
      // either order. Texts are decoded as their entities end, so this must be settled before the
      // entities begin.
      d_->encoding = DxfEncodingOf(version_, code_page_);
      return false;
    }
    if (in_entity_) entity_.groups.push_back({code, value});
    return false;
  }

  void Finish() {
    if (!in_entity_) return;
    // Cleared first, so that entries without an entity, such as ENDSEC followed by SECTION, do not
    // convert the same one twice.
    in_entity_ = false;
    const RawEntity& e = entity_;
    if (section_ == "OBJECTS") return TakeGroup(e);
    // Handled before the reference is closed below; an attribute with no open reference is passed
    // over.
    if (e.type == "ATTRIB") {
      if (in_reference_) Attribute(e);
      return;
    }
    if (e.type == "SEQEND") {
      in_reference_ = false;
      return;
    }
    // Any other entity closes the reference, as one without attributes has no SEQEND. An INSERT in
    // paper space leaves it closed, so its attributes are skipped too.
    in_reference_ = false;
    if (Trimmed(e.Value(67)) == "1") return;  // paper space
    if (e.type == "POINT") {
      Point(e);
    } else if (e.type == "TEXT" || e.type == "MTEXT") {
      Label(e);
    } else if (e.type == "INSERT") {
      Reference(e);
    } else if (e.type == "LWPOLYLINE" || e.type == "POLYLINE") {
      ++d_->polylines;
    } else if (e.type != "VERTEX") {  // a vertex is part of the polyline before it
      ++d_->other_entities;
    }
  }

  std::string Where(const RawEntity& e) const {
    std::string handle(Trimmed(e.Value(5)));
    return Speak({"%1 entity%2 (line %3)", "%1 实体%2 (第 %3 行)"},
                 {e.type, handle.empty() ? "" : " " + Printable(handle), std::to_string(e.line)});
  }

  void Refuse(const RawEntity& e, const std::string& why) {
    d_->refused.push_back(Speak({"%1: not imported: %2", "%1：未导入：%2"}, {Where(e), why}));
  }

  // The number of a group that must be one; absent: `otherwise`.
  bool Number(const RawEntity& e, int code, std::optional<double> otherwise, double* value) {
    const Group* group = e.Find(code);
    if (!group) {
      if (!otherwise) {
        Refuse(e, Speak({"no group code %1 (a coordinate)", "没有组码 %1 (坐标)"}, {std::to_string(code)}));
        return false;
      }
      *value = *otherwise;
      return true;
    }
    std::optional<double> number = ReadNumberText(group->value);
    if (!number) {
      Refuse(e, Speak({"the value \"%2\" of group code %1 is not a number", "组码 %1 的值 \"%2\" 不是数"},
                      {std::to_string(code), Printable(group->value)}));
      return false;
    }
    *value = *number;
    return true;
  }

  // Reads x, y and z from code, code + 10 and code + 20: 10, 20, 30 or 11, 21, 31. Only z may be
  // absent, and is then 0. The checks stop at the first failure, so an entity is listed as refused
  // once.
  bool Place(const RawEntity& e, int code, bool object_system, DxfPlace* at) {
    double nx = 0, ny = 0, nz = 1;
    if (!Number(e, code, std::nullopt, &at->x) || !Number(e, code + 10, std::nullopt, &at->y) ||
        !Number(e, code + 20, 0.0, &at->z)) {
      return false;
    }
    if (object_system) {
      // An absent extrusion direction counts as (0, 0, 1), which changes nothing.
      if (!Number(e, 210, 0.0, &nx) || !Number(e, 220, 0.0, &ny) || !Number(e, 230, 1.0, &nz)) {
        return false;
      }
      *at = ToWorld(*at, nx, ny, nz);
    }
    return true;
  }

  bool Text(const RawEntity& e, std::string_view text, DxfTextKind kind, std::string* out) {
    std::string why;
    if (DecodeDxfText(text, d_->encoding, kind, out, &why)) return true;
    Refuse(e, why);
    return false;
  }

  bool Layer(const RawEntity& e, std::string* layer) {
    // An entity without group 8 is on layer "0".
    return Text(e, Trimmed(e.Value(8, "0")), DxfTextKind::kPlain, layer);
  }

  // A GROUP's entities (group 340), upper case as handles are compared.
  void TakeGroup(const RawEntity& e) {
    std::vector<std::string> members;
    for (const auto& group : e.groups) {
      if (group.code == 340) members.push_back(DxfUpper(Trimmed(group.value)));
    }
    if (!members.empty()) d_->groups.push_back(std::move(members));
  }

  std::string HandleOf(const RawEntity& e) const { return DxfUpper(Trimmed(e.Value(5))); }

  void Point(const RawEntity& e) {
    DxfPointEntity point;
    point.where = Where(e);
    point.handle = HandleOf(e);
    // Tells a height written as 0 from one not written, since both leave z at 0.
    point.has_z = e.Find(30) != nullptr;
    if (Place(e, 10, false, &point.at) && Layer(e, &point.layer)) {
      d_->points.push_back(std::move(point));
    }
  }

  void Label(const RawEntity& e) {
    const bool mtext = e.type == "MTEXT";
    DxfLabel label;
    label.where = Where(e);
    label.handle = HandleOf(e);
    std::string raw;
    // The parts are joined before decoding, so that whatever is split between two parts is decoded
    // whole.
    for (const Group& group : e.groups) {
      if (group.code == 3 && mtext) raw += group.value;  // the text's first parts
    }
    raw += e.Value(1);
    // A TEXT aligned other than left on its baseline stands at its second point.
    const bool aligned = !mtext && (Trimmed(e.Value(72, "0")) != "0" ||
                                    Trimmed(e.Value(73, "0")) != "0") && e.Find(11);
    // A centred TEXT (72 is 1) with a group 11 is placed by 11, 21, 31; without a group 11 it
    // falls back to 10, 20, 30. TEXT is converted from its object system, MTEXT is taken as world
    // coordinates.
    if (!Place(e, aligned ? 11 : 10, !mtext, &label.at) ||
        !Number(e, 40, 0.0, &label.height) || !Layer(e, &label.layer) ||
        !Text(e, raw, mtext ? DxfTextKind::kMText : DxfTextKind::kPlain, &label.text)) {
      return;
    }
    d_->labels.push_back(std::move(label));
  }

  void Reference(const RawEntity& e) {
    DxfBlockReference reference;
    reference.where = Where(e);
    reference.has_z = e.Find(30) != nullptr;
    const size_t refused = d_->refused.size();
    reference_ok_ = Place(e, 10, true, &reference.at) && Layer(e, &reference.layer) &&
                    Text(e, Trimmed(e.Value(2)), DxfTextKind::kPlain, &reference.block);
    in_reference_ = true;  // its attributes follow, good or not
    // True only if the reference itself has just added a refusal, so that the last entry of the
    // list is the one its attributes may extend.
    refused_reference_ = !reference_ok_ && d_->refused.size() > refused;
    if (reference_ok_) d_->references.push_back(std::move(reference));
  }

  // An attribute that cannot be read may be the name: the reference goes.
  void Attribute(const RawEntity& e) {
    if (!reference_ok_) {
      // A reference refused for its place is named by its attributes in the list.
      if (refused_reference_) {
        d_->refused.back() += Speak({" (attribute %1 \"%2\")", " (属性 %1 \"%2\")"},
                                    {Printable(Trimmed(e.Value(2))), Printable(e.Value(1))});
      }
      return;
    }
    DxfAttribute attribute;
    std::string why;
    if (!DecodeDxfText(Trimmed(e.Value(2)), d_->encoding, DxfTextKind::kPlain, &attribute.tag,
                       &why) ||
        !DecodeDxfText(e.Value(1), d_->encoding, DxfTextKind::kPlain, &attribute.value, &why)) {
      // Reads the reference's place in the file before it is removed below.
      d_->refused.push_back(Speak({"%1: not imported: its attribute (%2) %3", "%1：未导入：其属性 (%2) %3"},
                                  {d_->references.back().where, Where(e), why}));
      d_->references.pop_back();
      // Keeps the attributes still to come from joining the reference before this one, which is
      // now last in the list.
      reference_ok_ = false;
      return;
    }
    d_->references.back().attributes.push_back(std::move(attribute));
  }

  // Bytes of the file for a message: UTF-8 as it is, else as code page 936.
  static std::string Printable(std::string_view bytes) {
    if (bytes.size() > 60) bytes = bytes.substr(0, 60);
    const std::string text(bytes);
    return Shown(text, !IsUtf8(text));
  }

  DxfDrawing* d_;
  // Empty outside the sections.
  std::string section_;
  std::string_view variable_, version_, code_page_;
  RawEntity entity_;
  bool in_entity_ = false;
  // True from an INSERT to the next entity that is not an ATTRIB.
  bool in_reference_ = false;
  // While true, the open reference is the last of the drawing's references.
  bool reference_ok_ = false;
  bool refused_reference_ = false;
};

}  // namespace

// The drawing is returned on failure too, so its error has to be looked at before its points are
// used.
DxfDrawing ReadDxfDrawing(std::string_view bytes) {
  DxfDrawing drawing;
  DrawingReader(&drawing).Read(bytes);
  return drawing;
}

}  // namespace pqv
