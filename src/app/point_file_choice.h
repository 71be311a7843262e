// What the user chose for 文件 › 导出点位 and 文件 › 导入点位: the format, the
// file, the coordinate system and the options of the format. Remembered
// between runs in the user's settings.
#pragma once

#include <QString>

#include "export/point_export.h"
#include "export/point_import.h"

namespace pqv {

enum class PointFileMode { kExport, kImport };

struct PointFileChoice {
  QString format = "dxf";  // export: dxf, csv, geojson, kml, gpkg, shp
  QString kind;            // export: the kind of the text's data; empty: told from the text
  QString path;
  QString crs;             // "EPSG:N", or empty for a local grid
  bool three_d = true;     // dxf
  double text_height = 0.5;  // dxf, metres
  QString csv_columns = "name,east,north,height,code";  // export; import: empty = by the header
  QString csv_delimiter = "comma";
};

PointFileChoice LoadExportChoice();
void SaveExportChoice(const PointFileChoice& choice);
PointFileChoice LoadImportChoice();
void SaveImportChoice(const PointFileChoice& choice);

// The options of the choice as the exporter and importer take them; false
// with *problem (UTF-8, to show) when a field does not read.
bool ToExportOptions(const PointFileChoice& choice, ExportOptions* options, QString* problem);
bool ToImportOptions(const PointFileChoice& choice, ImportOptions* options, QString* problem);

}  // namespace pqv
