/*
 * Turns a text or a file into a point set by one of two routes: recognising the kind from the
 * content, or the general import, picked by the file's ending. Either way ok tells whether the set
 * can be used, and message explains a failure.
 */
#include "transform/point_file.h"

#include <algorithm>

#include "core/language_text.h"
#include "core/utf8_path.h"
#include "export/point_import.h"
#include "kinds/kind_detection.h"
#include "points/read_points.h"

namespace pqv {
namespace {

// Only ASCII letters are lowered, so ".CSV" matches ".csv" whatever the locale.
std::string Ending(const std::string& path) {
  std::string ending = Utf8OfPath(PathOfUtf8(path).extension());
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return ending;
}

bool ImportedByEnding(const std::string& ending) {
  for (const char* imported : {".csv", ".dxf", ".geojson", ".json", ".gpkg", ".shp", ".kml", ".dat", ".xml", ".landxml"}) {
    if (ending == imported) return true;
  }
  return false;
}

PointFile Imported(const std::string& path) {
  PointFile file;
  ImportResult imported = ImportPoints(path, {});
  if (!imported.ok) {
    file.message = imported.message;
    return file;
  }
  // The import delivers text, which is parsed here in turn; an import that succeeds but yields no
  // points still counts as a failure.
  file.set = ReadOrtiqPointSet(imported.text);
  file.ok = !file.set.points.empty();
  if (!file.ok) file.message = Speak({"%1 holds no point that can be read", "%1 中没有可读的点"}, {path});
  return file;
}

}  // namespace

PointFile ReadPointText(std::string_view text) {
  PointFile file;
  KindDetection detection = DetectPointKind(text);
  if (detection.fits.empty()) {
    file.message = Speak({"the text holds no point that can be read (it is no kind of coordinate data)",
                          "文本中没有可读的点 (不是任何一种坐标数据)"});
    return file;
  }
  const KindVerdict& chosen = detection.fits.front();
  file.set = ReadPoints(text, chosen.kind);
  file.ok = true;
  return file;
}

PointFile ReadPointFile(const std::string& path, std::string_view bytes) {
  const std::string ending = Ending(path);
  if (ImportedByEnding(ending)) return Imported(path);
  PointFile file = ReadPointText(bytes);
  // The ending .txt is absent from the import list so that detection goes first. The import works
  // from the path, not from bytes.
  if (!file.ok && ending == ".txt") return Imported(path);
  if (!file.ok) file.message = path + ": " + file.message;
  return file;
}

}  // namespace pqv
