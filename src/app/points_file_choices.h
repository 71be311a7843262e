// What the export and import dialogs ask for, as the user last answered, kept
// in the program's per-user store in groups of their own ("PointExport",
// "PointImport") beside the communication settings.
#pragma once

#include <QString>

#include "export/export_formats.h"
#include "export/point_export.h"
#include "export/point_import.h"

class QSettings;

namespace pqv {

// The CSV columns under the names of the Chinese interface, as its import reads them back.
inline constexpr const char* kChineseCsvColumns = "点名,编码,东坐标,北坐标,高程";

struct PointExportChoice {
  QString path;
  ExportFormat format = ExportFormat::kDxf;
  QString crs;  // "EPSG:N" or "N", or empty for a local grid
  QString csv_columns = QString::fromUtf8(kChineseCsvColumns);
  QString csv_delimiter = QStringLiteral("comma");  // comma, semicolon, tab, space
  QString csv_encoding = QStringLiteral("utf-8");   // utf-8 (with a byte order mark), gbk
  bool three_d = true;
  double text_height = 0.5;  // metres
  DxfLabels dxf_labels = DxfLabels::kBlocks;
};

struct PointImportChoice {
  QString path;
  QString crs;          // "EPSG:N" or "N", or empty to take the points as they stand
  QString csv_columns;  // empty: the header names the columns
  QString browse_folder = {};  // where 浏览... starts; not kept
};

PointExportChoice LoadPointExportChoice(QSettings& store);
void SavePointExportChoice(const PointExportChoice& choice, QSettings& store);
PointImportChoice LoadPointImportChoice(QSettings& store);
void SavePointImportChoice(const PointImportChoice& choice, QSettings& store);

// The file an export suggests: in the data file's folder under its name,
// else in the folder of the last export under its name, else in Documents as
// 点位; with the ending of format.
QString SuggestedExportPath(const QString& last_path, const QString& data_file, ExportFormat format);

// The coordinate system as the core reads it: a bare code ("4547") is an
// EPSG code.
QString CrsText(const QString& crs);

// The options of the core from the answers; false with *error (in the
// program's words) when one cannot be used.
bool ToExportOptions(const PointExportChoice& choice, ExportOptions* options, QString* error);
bool ToImportOptions(const PointImportChoice& choice, ImportOptions* options, QString* error);

}  // namespace pqv
