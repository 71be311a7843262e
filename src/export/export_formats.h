// The file formats the points go to and come from, and what each can hold.
#pragma once

#include <span>
#include <string_view>

namespace pqv {

enum class ExportFormat { kDxf, kCsv, kGeoJson, kKml, kGpkg, kShp, kDat, kLandXml };

struct ExportFormatInfo {
  ExportFormat format;
  std::string_view name;       // on the command line
  std::string_view driver;     // GDAL's driver; empty where the program writes the file itself
  std::string_view extension;  // with its dot
  bool geographic;             // holds longitude and latitude: needs a coordinate system
  bool carries_crs;            // writes the coordinate system into the file
  bool imports;                // can be read back into coordinate lines
};

std::span<const ExportFormatInfo> ExportFormats();
const ExportFormatInfo* FindExportFormat(std::string_view name);
const ExportFormatInfo& FormatInfo(ExportFormat format);

// Whether the format takes the lines of the codes beside the points (DXF and
// the GIS formats; CSV, .dat and LandXML hold points only).
bool FormatHoldsLines(ExportFormat format);

}  // namespace pqv
