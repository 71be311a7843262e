/*
 * Turns a point file into coordinate lines by choosing a reader from the file name's extension.
 * ImportPoints first settles what needs no reader, an unreadable path or an unusable target
 * system, then gives the file and options to one reader and judges its result. DAT and the XML
 * formats are opened here and reach their readers as bytes; the other readers get the path. A
 * failure comes back as a result with ok false and a message.
 */
#include "export/point_import.h"

#include <ogr_spatialref.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "core/language_text.h"
#include "core/utf8_path.h"
#include "export/csv_import.h"
#include "export/dat_points.h"
#include "export/dxf_import.h"
#include "export/found_points.h"
#include "export/gis_import.h"
#include "export/input_file.h"
#include "export/kml_import.h"
#include "export/landxml_points.h"

namespace pqv {
namespace {

ImportResult ImportDat(const std::string& path, const ImportOptions& options) {
  std::ifstream in(PathOfUtf8(path),
                   std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return ImportRefused(Speak({"cannot read %1", "无法读取 %1"}, {path}));
  return ReadDatText(bytes, options);
}

// An XML format (LandXML, KML) read in pieces by `read_xml`.
using XmlReader = ImportResult (*)(const std::function<size_t(char*, size_t)>&, const ImportOptions&);
ImportResult ImportXml(const std::string& path, XmlReader read_xml, const ImportOptions& options) {
  std::ifstream in(PathOfUtf8(path), std::ios::binary);
  if (!in) return ImportRefused(Speak({"cannot read %1", "无法读取 %1"}, {path}));
  // The reader pulls the file through this callback, so the whole file is not held in memory here.
  // At the end a read comes up short and gcount gives what did arrive, then 0 on the next call.
  ImportResult result = read_xml(
      [&in](char* buffer, size_t size) {
        in.read(buffer, static_cast<std::streamsize>(size));
        return static_cast<size_t>(in.gcount());
      },
      options);
  // The reader gets bytes and no path, so the file is named here.
  if (!result.ok) result.message = Speak({"%1: %2", "%1：%2"}, {path, result.message});
  return result;
}

// Folds ASCII letters only, whatever the locale, and leaves the bytes of other UTF-8 characters
// alone: .GeoJSON becomes .geojson.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

}  // namespace

ImportResult ImportPoints(const std::string& path, const ImportOptions& options) {
  if (std::string why = WhyNotReadable(path); !why.empty()) return ImportRefused(why);
  // Degrees are no grid, whatever the format.
  if (std::string error; !options.system.IsLocal() && !GridReferenceOf(options.system, &error)) {
    return ImportRefused(error);
  }
  const std::string extension = Lower(Utf8OfPath(PathOfUtf8(path).extension()));
  ImportResult result;
  if (extension == ".csv" || extension == ".txt") {
    result = ImportCsv(path, options);
  } else if (!options.csv_columns.empty()) {
    // Asked before the other extensions, so columns given for a .dxf are refused instead of
    // silently having no effect.
    return ImportRefused(Speak({"--columns is for CSV files (.csv, .txt) only", "--columns 只用于 CSV 文件 (.csv、.txt)"}));
  } else if (extension == ".dxf") {
    result = ImportDxf(path, options);
  } else if (extension == ".geojson" || extension == ".json") {
    result = ImportGis(path, "GeoJSON", options);
  } else if (extension == ".gpkg") {
    result = ImportGis(path, "GPKG", options);
  } else if (extension == ".shp") {
    result = ImportGis(path, "ESRI Shapefile", options);
  } else if (extension == ".kml") {
    result = ImportXml(path, ReadKml, options);
  } else if (extension == ".dat") {
    result = ImportDat(path, options);
  } else if (extension == ".xml" || extension == ".landxml") {
    result = ImportXml(path, ReadLandXml, options);
  } else {
    return ImportRefused(Speak({"the name of %1 does not tell its format: points are read from .csv, .txt, .dxf, "
                                ".geojson, .json, .gpkg, .shp, .kml, .dat and .xml (LandXML) files",
                                "无法由文件名看出 %1 的格式：点位可从 .csv、.txt、.dxf、.geojson、.json、.gpkg、.shp、.kml、"
                                ".dat、.xml (LandXML) 文件读入"},
                               {path}));
  }
  // A reader that reports success without a single point is turned into a failure here; its
  // problems and notes stay in the result.
  if (result.ok && result.points == 0) {
    result.ok = false;
    result.message = Speak({"%1 holds no point that can be read", "%1 中没有可读的点"}, {path});
  }
  return result;
}

}  // namespace pqv
