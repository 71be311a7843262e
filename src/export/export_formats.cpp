/*
 * Keeps what is known of each file format in one constant table, which the functions search by
 * name or by enum value.
 */
#include "export/export_formats.h"

namespace pqv {
namespace {

// Filled by position: the three flags are geographic, carries_crs and imports, and swapping two of
// them still compiles.
constexpr ExportFormatInfo kFormats[] = {
    {ExportFormat::kDxf, "dxf", "DXF", ".dxf", false, false, true},
    {ExportFormat::kCsv, "csv", "CSV", ".csv", false, false, true},
    {ExportFormat::kGeoJson, "geojson", "GeoJSON", ".geojson", true, true, true},
    {ExportFormat::kKml, "kml", "", ".kml", true, true, true},
    {ExportFormat::kGpkg, "gpkg", "GPKG", ".gpkg", false, true, true},
    {ExportFormat::kShp, "shp", "ESRI Shapefile", ".shp", false, true, true},
    {ExportFormat::kDat, "dat", "", ".dat", false, false, true},
    {ExportFormat::kLandXml, "landxml", "", ".xml", false, false, true},
};

}  // namespace

std::span<const ExportFormatInfo> ExportFormats() { return kFormats; }

// The name must match exactly, capitals included; an unknown one gives nullptr.
const ExportFormatInfo* FindExportFormat(std::string_view name) {
  for (const ExportFormatInfo& info : kFormats) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

const ExportFormatInfo& FormatInfo(ExportFormat format) {
  for (const ExportFormatInfo& info : kFormats) {
    if (info.format == format) return info;
  }
  // Reached only by a format without a row, which then passes for DXF.
  return kFormats[0];
}

// Lists the formats without lines, so a new format counts as holding them until it is added here.
bool FormatHoldsLines(ExportFormat format) {
  return format != ExportFormat::kCsv && format != ExportFormat::kDat && format != ExportFormat::kLandXml;
}

}  // namespace pqv
