// The points of a text written to a CAD or GIS file through GDAL.
#pragma once

#include <string>
#include <vector>

#include "core/cancel_token.h"
#include "export/coordinate_system.h"
#include "export/csv_columns.h"
#include "export/export_formats.h"
#include "linework/code_lines.h"
#include "points/point_set.h"

namespace pqv {

// How a DXF drawing labels its points: block references with attributes (as
// Chinese CAD programs want them), or, for drawing programs that show no
// block attributes (LibreCAD), a POINT and TEXTs of its name, height and
// code tied together by a GROUP, which the import reads back exactly.
enum class DxfLabels { kBlocks, kText };

struct ExportOptions {
  ExportFormat format = ExportFormat::kCsv;
  CoordinateSystem system;        // local grid unless named
  bool three_d = true;            // DXF: points and labels at their height
  double text_height = 0.5;       // DXF: label height in drawing units (metres)
  DxfLabels dxf_labels = DxfLabels::kBlocks;
  std::vector<CsvColumn> csv_columns;  // empty: name, east, north, height, code
  char csv_delimiter = ',';
  CsvEncoding csv_encoding = CsvEncoding::kUtf8;
  const CancelToken* cancel = nullptr;  // once cancelled, nothing is written
  // The lines of the points' codes (linework/code_lines.h), written beside
  // the points: a DXF's polylines, a line layer of the GIS formats. Not CSV,
  // .dat or LandXML, which hold points only.
  std::vector<CodeLine> lines;
};

struct ExportResult {
  bool ok = false;
  std::string message;                // UTF-8: why nothing was written, when not ok
  std::vector<std::string> warnings;  // UTF-8: written, but worth a look
  size_t written = 0;                 // points
  std::vector<std::string> files;     // the files written, the main one first
};

// An export that wrote nothing, and why.
ExportResult ExportRefused(std::string message);

// The message of an export cancelled before it was complete.
inline constexpr const char* kExportCancelled = "导出已取消, 原有的文件没有改动。";

// Writes the points to path (a Shapefile: path.shp and the files beside it)
// through WriteReplacing: a regular file there is replaced once the new one is
// complete, anything else is refused, and a failure leaves what was there.
// Names and codes go out as UTF-8 (DXF and .dat: code page 936; CSV: as
// csv_encoding says), heights that are absent as empty fields (and as 0 in a
// 3D geometry; DXF: see dxf_export.h). KML and GeoJSON are refused for a
// local grid: they hold longitude and latitude. A geographic system is
// refused for every format: the points' east and north are a grid's.
ExportResult ExportPoints(const std::vector<Point>& points, const std::string& path,
                          const ExportOptions& options);

}  // namespace pqv
