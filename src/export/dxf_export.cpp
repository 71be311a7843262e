#include "export/dxf_export.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_vsi.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <mutex>
#include <optional>

#include "core/cp936_text.h"
#include "core/numbers.h"
#include "core/utf8_text.h"
#include "export/gdal_handles.h"
#include "export/gdal_runtime.h"

namespace pqv {
namespace {

ExportResult Refused(std::string message) {
  ExportResult result;
  result.message = std::move(message);
  return result;
}

std::string WithGdalError(std::string message) {
  std::string gdal = LastGdalError();
  return gdal.empty() ? message : message + ": " + gdal;
}

// A DXF layer name in code page 936: a character with a byte that DXF forbids
// in names (GDAL would make that byte '_' and break the character) becomes
// '_' as a whole; no code is layer "0".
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

std::string LabelStyle(const std::string& text, double size) {
  std::string quoted;
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return "LABEL(f:\"Arial\",t:\"" + quoted + "\",s:" + FormatFixed(size, 3) + "g)";
}

bool AddDxfEntity(OGRLayer* layer, const std::string& dxf_layer, double east, double north,
                  const std::optional<double>& height, const std::string* label, double size) {
  OgrFeature feature(OGRFeature::CreateFeature(layer->GetLayerDefn()));
  feature->SetField("Layer", dxf_layer.c_str());
  OGRPoint point(east, north);
  if (height) point.setZ(*height);
  feature->SetGeometry(&point);
  if (label) feature->SetStyleString(LabelStyle(*label, size).c_str());
  return layer->CreateFeature(feature.get()) == OGRERR_NONE;
}

}  // namespace

// The drawing is written in code page 936 (ANSI_936), as Chinese CAD
// programs write theirs: GDAL escapes the text of labels as \U+XXXX, but
// writes the names of layers as the bytes it is given. So the header template
// GDAL copies is its own with that code page, kept in GDAL's memory files.
std::string DxfHeaderTemplate(std::string* error) {
  static const std::string kPath = "/vsimem/pqv120/header-936.dxf";
  static std::string failure;
  static std::once_flag once;
  std::call_once(once, [] {
    const char* found = CPLFindFile("GDAL", "header.dxf");
    GByte* bytes = nullptr;
    vsi_l_offset size = 0;
    if (!found || !VSIIngestFile(nullptr, found, &bytes, &size, 1 << 20)) {
      failure = "GDAL 的 DXF 头模板 (header.dxf) 不在 GDAL 查找其数据的位置";
      return;
    }
    std::string header(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
    VSIFree(bytes);
    size_t page = header.find("ANSI_1252");
    if (page != std::string::npos) header.replace(page, 9, "ANSI_936");
    GByte* copy = static_cast<GByte*>(VSIMalloc(header.size()));
    std::copy(header.begin(), header.end(), copy);
    VSIFCloseL(VSIFileFromMemBuffer(kPath.c_str(), copy, header.size(), TRUE));
  });
  *error = failure;
  return failure.empty() ? kPath : std::string();
}

ExportResult WriteDxf(GDALDataset* dataset, const std::vector<Point>& points,
                      const ExportOptions& options) {
  OGRLayer* layer = dataset->CreateLayer("entities", nullptr, wkbUnknown, nullptr);
  if (!layer) return Refused(WithGdalError("无法写入图形"));
  const double size = options.text_height;
  ExportResult result;
  for (const Point& point : points) {
    // A point without height stays flat, so that reading it back finds none.
    std::optional<double> z;
    if (options.three_d) z = point.height;
    const std::string name = Cp936ToUtf8(point.name);
    bool written =
        AddDxfEntity(layer, DxfLayerName(point.code), point.east, point.north, z, nullptr, size) &&
        AddDxfEntity(layer, kNameLabelLayer, point.east + 0.5 * size, point.north + 0.3 * size, z,
                     &name, size);
    if (written && point.height) {
      const std::string height = FormatFixed(*point.height, 3);
      written = AddDxfEntity(layer, kHeightLabelLayer, point.east + 0.5 * size,
                             point.north - 1.3 * size, z, &height, size);
    }
    if (!written) {
      return Refused(WithGdalError("无法写入点 " + name + " (第" +
                                   std::to_string(point.line) + "行)"));
    }
    ++result.written;
  }
  result.ok = true;
  return result;
}

}  // namespace pqv
