#include "export/dxf_export.h"

#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "core/language_text.h"
#include "core/cancel_token.h"
#include "core/cp936_text.h"
#include "core/numbers.h"
#include "core/utf8_path.h"
#include "core/utf8_text.h"
#include "export/dxf_lines.h"
#include "export/dxf_text.h"

namespace pqv {
namespace {

// dxflib's writer with its groups gathered in memory and written to the file
// in large pieces: dxflib's own flushes the file after every number and
// formats numbers with the process's locale. Numbers go out as the shortest
// text that reads back as the same double.
class DxfFile : public DL_WriterA {
 public:
  explicit DxfFile(const std::filesystem::path& path)
      : DL_WriterA("", DL_Codes::AC1015), file_(path, std::ios::binary | std::ios::trunc) {}

  bool Opened() const { return file_.is_open(); }

  // Writes what is left; false, with *failure, when any write failed.
  bool Close(SystemFailure* failure) {
    Flush();
    file_.close();
    if (file_.fail() && !failure_) failure_ = LastSystemFailure();
    if (failure_) *failure = *failure_;
    return !failure_;
  }

  void dxfReal(int gc, double value) const override {
    char text[512];
    auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    Group(gc, std::string_view(text, written.ptr - text));
  }
  void dxfInt(int gc, int value) const override {
    char text[16];
    auto written = std::to_chars(text, text + sizeof text, value);
    Group(gc, std::string_view(text, written.ptr - text));
  }
  void dxfHex(int gc, int value) const override {
    char text[16];
    auto written = std::to_chars(text, text + sizeof text, static_cast<unsigned>(value), 16);
    std::transform(text, written.ptr, text, [](char c) { return c >= 'a' ? c - 'a' + 'A' : c; });
    Group(gc, std::string_view(text, written.ptr - text));
  }
  void dxfString(int gc, const char* value) const override { Group(gc, value ? value : ""); }
  void dxfString(int gc, const std::string& value) const override { Group(gc, value); }

  // dxflib writes the dictionary of groups (handle D) empty and has no way
  // to fill it: its entries, name and handle of each group, are written into
  // it right after its own groups.
  void ListGroups(std::vector<std::pair<std::string, unsigned long>> entries) {
    group_entries_ = std::move(entries);
  }

 private:
  void Group(int gc, std::string_view value) const {
    if (gc == 5) in_group_dictionary_ = value == "D";
    Append(gc, value);
    if (in_group_dictionary_ && gc == 281) {
      in_group_dictionary_ = false;
      for (const auto& [name, handle] : group_entries_) {
        Append(3, name);
        dxfHex(350, static_cast<int>(handle));
      }
    }
  }
  void Append(int gc, std::string_view value) const {
    if (gc < 10) buffer_ += "  ";
    else if (gc < 100) buffer_ += ' ';
    char code[16];
    auto written = std::to_chars(code, code + sizeof code, gc);
    buffer_.append(code, written.ptr);
    buffer_ += "\r\n";
    buffer_ += value;
    buffer_ += "\r\n";
    if (buffer_.size() >= (1u << 20)) Flush();
  }
  void Flush() const {
    file_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    if (file_.fail() && !failure_) failure_ = LastSystemFailure();  // the first says why
    buffer_.clear();
  }

  std::vector<std::pair<std::string, unsigned long>> group_entries_;
  mutable bool in_group_dictionary_ = false;
  mutable std::optional<SystemFailure> failure_;
  mutable std::string buffer_;
  mutable std::ofstream file_;
};

// Label offsets from the point, in text heights: the name above right, the
// height and the code below it.
constexpr double kRight = 0.5;
constexpr double kNameUp = 0.3;
constexpr double kHeightDown = -1.3;
constexpr double kCodeDown = -2.9;

// AutoCAD colour indexes for the code layers, in turn: distinct on a dark and
// a light background alike.
constexpr int kCodeColours[] = {1, 3, 5, 6, 4, 2, 30, 140, 200, 40, 90, 180, 220, 10, 110, 240};

// The layers every drawing has, which a code's layer is not written again as.
const std::set<std::string> kOwnLayers = {"0", kNameLabelLayer, kHeightLabelLayer,
                                          kCodeLabelLayer};

DL_Attributes OnLayer(const std::string& layer) {
  return DL_Attributes(layer, 256, -1, "BYLAYER", 1.0);  // colour and line by layer
}

struct Extents {
  double min[3] = {INFINITY, INFINITY, INFINITY};
  double max[3] = {-INFINITY, -INFINITY, -INFINITY};
  void Add(double x, double y, double z) {
    const double v[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
      min[i] = std::min(min[i], v[i]);
      max[i] = std::max(max[i], v[i]);
    }
  }
};

class DrawingWriter {
 public:
  DrawingWriter(DxfFile& file, const std::vector<Point>& points, const ExportOptions& options)
      : w_(file), points_(points), options_(options), size_(options.text_height) {
    for (const Point& point : points_) {
      const std::string layer = DxfLayerName(point.code);
      // CAD programs take layer names in any case as the same layer.
      const std::string key = DxfUpper(layer);
      if (!code_layers_.count(key) && !kOwnLayers.count(key)) {
        const size_t index = code_layers_.size();
        code_layers_[key] = {layer, kCodeColours[index % std::size(kCodeColours)]};
      }
      extents_.Add(point.east, point.north, Z(point));
    }
    for (const DxfLineLayer& line_layer : DxfLineLayers(options_.lines)) {
      const std::string key = DxfUpper(line_layer.name);
      if (kOwnLayers.count(key)) continue;
      auto [at, added] = code_layers_.try_emplace(
          key, CodeLayer{line_layer.name, kCodeColours[code_layers_.size() % std::size(kCodeColours)]});
      if (line_layer.colour > 0) at->second.colour = line_layer.colour;
    }
  }

  // False when the export was cancelled before the drawing was complete.
  bool Write() {
    Header();
    Tables();
    Blocks();
    w_.sectionEntities();
    const bool texts = options_.dxf_labels == DxfLabels::kText;
    for (size_t i = 0; i < points_.size(); ++i) {
      if (i % 4096 == 0 && options_.cancel && options_.cancel->Cancelled()) return false;
      if (texts) {
        PointAndTexts(points_[i]);
      } else {
        Insert(points_[i]);
      }
    }
    WriteDxfLines(w_, options_.lines, points_, options_.three_d);
    w_.sectionEnd();
    if (texts) ListGroups();
    dxf_.writeObjects(w_);
    if (texts) Groups();
    dxf_.writeObjectsEnd(w_);
    w_.dxfEOF();
    return true;
  }

 private:
  double Z(const Point& point) const {
    return options_.three_d && point.height ? *point.height : 0.0;
  }

  void Header() {
    w_.sectionHeader();
    w_.dxfString(9, "$ACADVER");
    w_.dxfString(1, "AC1015");
    // Above every handle the drawing uses: a few dozen for tables, blocks and
    // objects, five a point (the reference, three attributes, their end),
    // and the lines' (dxf_lines.h).
    w_.dxfString(9, "$HANDSEED");
    w_.dxfHex(5, static_cast<int>(0x400 + code_layers_.size() + 5 * points_.size() + LineHandles()));
    w_.dxfString(9, "$DWGCODEPAGE");
    w_.dxfString(3, "ANSI_936");
    w_.dxfString(9, "$INSUNITS");
    w_.dxfInt(70, 6);  // metres
    w_.dxfString(9, "$MEASUREMENT");
    w_.dxfInt(70, 1);
    w_.dxfString(9, "$TEXTSTYLE");
    w_.dxfString(7, kTextStyle);
    w_.dxfString(9, "$EXTMIN");
    w_.coord(10, extents_.min[0], extents_.min[1], extents_.min[2]);
    w_.dxfString(9, "$EXTMAX");
    w_.coord(10, extents_.max[0], extents_.max[1], extents_.max[2]);
    w_.sectionEnd();
  }

  void Tables() {
    w_.sectionTables();
    dxf_.writeVPort(w_);

    w_.tableLinetypes(3);
    dxf_.writeLinetype(w_, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf_.writeLinetype(w_, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf_.writeLinetype(w_, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
    w_.tableEnd();

    w_.tableLayers(static_cast<int>(4 + code_layers_.size()));
    Layer("0", 7, false);
    Layer(kNameLabelLayer, 7, false);
    Layer(kHeightLabelLayer, 8, false);
    Layer(kCodeLabelLayer, 9, true);
    for (const auto& [key, layer] : code_layers_) Layer(layer.name, layer.colour, false);
    w_.tableEnd();

    w_.tableStyle(2);
    DL_StyleData standard("Standard", 0, 0.0, 1.0, 0.0, 0, size_, "txt", "");
    dxf_.writeStyle(w_, standard);
    ChineseStyle();
    w_.tableEnd();

    dxf_.writeView(w_);
    dxf_.writeUcs(w_);
    w_.tableAppid(1);
    dxf_.writeAppid(w_, "ACAD");
    w_.tableEnd();
    dxf_.writeDimStyle(w_, size_, 0.625, 0.625, 0.625, size_);
    dxf_.writeBlockRecord(w_);
    dxf_.writeBlockRecord(w_, kPointBlock);
    w_.tableEnd();
    w_.sectionEnd();
  }

  void Layer(const std::string& name, int colour, bool off) {
    dxf_.writeLayer(w_, DL_LayerData(name, 0, off), DL_Attributes("", colour, -1, "CONTINUOUS", 1.0));
  }

  // A TrueType style: dxflib writes a style's font only as the extended data's
  // family name, so this one goes out group by group, as AutoCAD writes its
  // own: the font file, then the family with its character set (GB2312).
  void ChineseStyle() {
    w_.dxfString(0, "STYLE");
    w_.handle();
    w_.dxfString(100, "AcDbSymbolTableRecord");
    w_.dxfString(100, "AcDbTextStyleTableRecord");
    w_.dxfString(2, kTextStyle);
    w_.dxfInt(70, 0);
    w_.dxfReal(40, 0.0);
    w_.dxfReal(41, 1.0);
    w_.dxfReal(50, 0.0);
    w_.dxfInt(71, 0);
    w_.dxfReal(42, size_);
    w_.dxfString(3, "simsun.ttc");
    w_.dxfString(4, "");
    w_.dxfString(1001, "ACAD");
    w_.dxfString(1000, "SimSun");
    w_.dxfInt(1071, (134 << 8) | 0x31);  // GB2312_CHARSET, fixed pitch, modern
  }

  void Blocks() {
    w_.sectionBlocks();
    for (const char* space : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
      dxf_.writeBlock(w_, DL_BlockData(space, 0, 0.0, 0.0, 0.0));
      dxf_.writeEndBlock(w_, space);
    }
    // The point symbol: a point in a small circle, and the attributes' places.
    dxf_.writeBlock(w_, DL_BlockData(kPointBlock, 2, 0.0, 0.0, 0.0));
    dxf_.writePoint(w_, DL_PointData(0.0, 0.0, 0.0), OnLayer("0"));
    dxf_.writeCircle(w_, DL_CircleData(0.0, 0.0, 0.0, 0.2 * size_), OnLayer("0"));
    AttributeDefinition("NAME", "\xb5\xe3\xc3\xfb", kNameLabelLayer, kNameUp);      // 点名
    AttributeDefinition("HEIGHT", "\xb8\xdf\xb3\xcc", kHeightLabelLayer, kHeightDown);  // 高程
    AttributeDefinition("CODE", "\xb1\xe0\xc2\xeb", kCodeLabelLayer, kCodeDown);     // 编码
    dxf_.writeEndBlock(w_, kPointBlock);
    w_.sectionEnd();
  }

  // dxflib writes attributes but not their definitions: this one goes out
  // group by group, a TEXT's groups and the definition's own.
  void AttributeDefinition(const char* tag, const char* prompt, const char* layer, double up) {
    w_.entity("ATTDEF");
    w_.dxfString(100, "AcDbEntity");
    w_.entityAttributes(OnLayer(layer));
    w_.dxfString(100, "AcDbText");
    w_.coord(10, kRight * size_, up * size_, 0.0);
    w_.dxfReal(40, size_);
    w_.dxfString(1, "");
    w_.dxfString(7, kTextStyle);
    w_.dxfString(100, "AcDbAttributeDefinition");
    w_.dxfString(3, prompt);
    w_.dxfString(2, tag);
    w_.dxfInt(70, 0);
  }

  // dxflib's block reference has no "attributes follow" flag: the reference
  // is written group by group, its attributes and their end by dxflib.
  void Insert(const Point& point) {
    const double z = Z(point);
    w_.entity("INSERT");
    w_.dxfString(100, "AcDbEntity");
    w_.entityAttributes(OnLayer(DxfLayerName(point.code)));
    w_.dxfString(100, "AcDbBlockReference");
    w_.dxfInt(66, 1);
    w_.dxfString(2, kPointBlock);
    w_.coord(10, point.east, point.north, z);
    Attribute(point, "NAME", EscapeDxfText(point.name), kNameLabelLayer, kNameUp, z);
    Attribute(point, "HEIGHT", point.height ? FormatFixed(*point.height, 3) : std::string(),
              kHeightLabelLayer, kHeightDown, z);
    Attribute(point, "CODE", EscapeDxfText(CodeField(point)), kCodeLabelLayer, kCodeDown, z);
    w_.entity("SEQEND");
    w_.dxfString(100, "AcDbEntity");
    w_.dxfString(8, DxfLayerName(point.code));
  }

  // The point as a POINT and the TEXTs of its name, height and code, placed
  // as the attributes are; their handles are kept for the point's GROUP.
  void PointAndTexts(const Point& point) {
    const double z = Z(point);
    std::array<unsigned long, 4> members{};
    members[0] = w_.getNextHandle();
    dxf_.writePoint(w_, DL_PointData(point.east, point.north, z), OnLayer(DxfLayerName(point.code)));
    const struct {
      std::string text;
      const char* layer;
      double up;
    } labels[] = {{EscapeDxfText(point.name), kNameLabelLayer, kNameUp},
                  {point.height ? FormatFixed(*point.height, 3) : "", kHeightLabelLayer, kHeightDown},
                  {EscapeDxfText(CodeField(point)), kCodeLabelLayer, kCodeDown}};
    for (size_t i = 0; i < std::size(labels); ++i) {
      if (labels[i].text.empty()) continue;
      const double x = point.east + kRight * size_, y = point.north + labels[i].up * size_;
      members[i + 1] = w_.getNextHandle();
      dxf_.writeText(w_, DL_TextData(x, y, z, x, y, z, size_, 1.0, 0, 0, 0, labels[i].text,
                                     kTextStyle, 0.0),
                     OnLayer(labels[i].layer));
    }
    groups_.push_back(members);
  }

  size_t LineHandles() const { return DxfLineHandles(options_.lines, points_, options_.three_d); }

  // Above every handle dxflib gives, the lines' too, and below $HANDSEED: one a group.
  unsigned long GroupHandle(size_t index) const {
    return 0x400 + code_layers_.size() + 4 * points_.size() + group_base_ + index;
  }

  void ListGroups() {
    group_base_ = LineHandles();
    std::vector<std::pair<std::string, unsigned long>> entries;
    for (size_t i = 0; i < groups_.size(); ++i) entries.emplace_back("*A" + std::to_string(i + 1), GroupHandle(i));
    w_.ListGroups(std::move(entries));
  }

  // An unnamed, selectable GROUP a point, in the dictionary of groups (D).
  void Groups() {
    for (size_t i = 0; i < groups_.size(); ++i) {
      w_.dxfString(0, "GROUP");
      w_.dxfHex(5, static_cast<int>(GroupHandle(i)));
      w_.dxfString(102, "{ACAD_REACTORS");
      w_.dxfString(330, "D");
      w_.dxfString(102, "}");
      w_.dxfString(330, "D");
      w_.dxfString(100, "AcDbGroup");
      w_.dxfString(300, "PQV120 point");
      w_.dxfInt(70, 1);
      w_.dxfInt(71, 1);
      for (unsigned long member : groups_[i]) {
        if (member) w_.dxfHex(340, static_cast<int>(member));
      }
    }
  }

  void Attribute(const Point& point, const char* tag, const std::string& text, const char* layer,
                 double up, double z) {
    const double x = point.east + kRight * size_, y = point.north + up * size_;
    dxf_.writeAttribute(
        w_, DL_AttributeData(x, y, z, x, y, z, size_, 1.0, 0, 0, 0, tag, text, kTextStyle, 0.0),
        OnLayer(layer));
  }

  DL_Dxf dxf_;
  DxfFile& w_;
  const std::vector<Point>& points_;
  const ExportOptions& options_;
  const double size_;
  struct CodeLayer {
    std::string name;  // as the first point of the code spells it
    int colour;
  };
  std::map<std::string, CodeLayer> code_layers_;  // by the name in capitals
  std::vector<std::array<unsigned long, 4>> groups_;  // POINT, name, height, code; 0: none
  size_t group_base_ = 0;                             // the lines' handles, which come first
  Extents extents_;
};

// What no drawing can hold: a line break would end the text's group, a
// coordinate that is no number has no text in DXF.
std::string Unwritable(const Point& point) {
  auto breaks = [](const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
  };
  if (breaks(point.name) || breaks(CodeField(point))) return Speak({"the name or the code holds a line break", "点名或编码含有换行符"});
  if (!std::isfinite(point.east) || !std::isfinite(point.north) ||
      (point.height && !std::isfinite(*point.height))) {
    return Speak({"a coordinate is not a number", "坐标不是数"});
  }
  return "";
}

}  // namespace

std::string DxfLayerName(const std::string& code) {
  if (code.empty()) return "0";
  constexpr std::string_view kForbidden = "<>/\\\":;?*|=,`";
  auto forbidden = [&](char c) {
    return static_cast<unsigned char>(c) < 0x20 || kForbidden.find(c) != std::string_view::npos;
  };
  std::string name;
  for (char16_t c : Cp936ToDisplay(code)) {
    std::string bytes = DisplayToCp936(std::u16string(1, c));
    if (c == u'\n' || std::any_of(bytes.begin(), bytes.end(), forbidden)) bytes = "_";
    name += bytes;
  }
  return name;
}

std::string DxfUnwritable(const std::vector<Point>& points) {
  for (const Point& point : points) {
    std::string why = Unwritable(point);
    if (!why.empty()) {
      return Speak({"cannot write point %1 (line %2): %3", "无法写入点 %1 (第%2行)：%3"},
                   {Cp936ToUtf8(point.name), std::to_string(point.line), why});
    }
  }
  return "";
}

bool WriteDxf(const std::vector<Point>& points, const std::string& path,
              const ExportOptions& options, SystemFailure* failure) {
  DxfFile file(PathOfUtf8(path));
  if (!file.Opened()) {
    *failure = LastSystemFailure();
    return false;
  }
  const bool complete = DrawingWriter(file, points, options).Write();
  return file.Close(failure) && complete;
}

}  // namespace pqv
