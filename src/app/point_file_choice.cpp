/*
 * Keeps the last export and import choices in the user's settings, under one group each, and turns
 * a choice's text fields into the options the exporter and importer take. A command loads a
 * choice, lets the dialog change it, saves it and then converts it. The conversion leaves out the
 * path and the kind, which the command reads from the choice itself.
 */
#include "app/point_file_choice.h"

#include <QSettings>

namespace pqv {
namespace {

// These two names pick the store that both Load and Save open; after a change to either, earlier
// choices are no longer found and the defaults apply.
constexpr const char* kOrganization = "Orvantis";
constexpr const char* kApplication = "PQV120-points";

PointFileChoice Load(const char* group) {
  QSettings store(QSettings::NativeFormat, QSettings::UserScope, kOrganization, kApplication);
  store.beginGroup(group);
  PointFileChoice choice;
  // A fresh PointFileChoice supplies the fallback of each key, so a first run, or a key added
  // later, gives the struct's defaults. The keys must stay the same as in Save.
  choice.format = store.value("format", choice.format).toString();
  choice.kind = store.value("kind", choice.kind).toString();
  choice.path = store.value("path", choice.path).toString();
  choice.crs = store.value("crs", choice.crs).toString();
  choice.three_d = store.value("three_d", choice.three_d).toBool();
  choice.text_height = store.value("text_height", choice.text_height).toDouble();
  choice.csv_columns = store.value("csv_columns", choice.csv_columns).toString();
  choice.csv_delimiter = store.value("csv_delimiter", choice.csv_delimiter).toString();
  return choice;
}

void Save(const char* group, const PointFileChoice& choice) {
  QSettings store(QSettings::NativeFormat, QSettings::UserScope, kOrganization, kApplication);
  store.beginGroup(group);
  store.setValue("format", choice.format);
  store.setValue("kind", choice.kind);
  store.setValue("path", choice.path);
  store.setValue("crs", choice.crs);
  store.setValue("three_d", choice.three_d);
  store.setValue("text_height", choice.text_height);
  store.setValue("csv_columns", choice.csv_columns);
  store.setValue("csv_delimiter", choice.csv_delimiter);
}

}  // namespace

PointFileChoice LoadExportChoice() { return Load("export"); }
void SaveExportChoice(const PointFileChoice& choice) { Save("export", choice); }

PointFileChoice LoadImportChoice() {
  PointFileChoice choice = Load("import");
  // Load fills a missing key with the export columns, which would override a file's header.
  // Testing for the key, not for an empty value, keeps columns the user did save.
  if (!QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganization, kApplication)
           .contains("import/csv_columns")) {
    choice.csv_columns.clear();  // by the header, until the user says otherwise
  }
  return choice;
}
void SaveImportChoice(const PointFileChoice& choice) { Save("import", choice); }

bool ToExportOptions(const PointFileChoice& choice, ExportOptions* options, QString* problem) {
  std::string error;
  const ExportFormatInfo* format = FindExportFormat(choice.format.toStdString());
  if (!format) {
    *problem = QString::fromUtf8("未知的格式 %1").arg(choice.format);
    return false;
  }
  options->format = format->format;
  options->three_d = choice.three_d;
  // A height of zero or less becomes 0.5: a stored text that is no number reads as 0 and ends
  // here.
  options->text_height = choice.text_height > 0 ? choice.text_height : 0.5;
  // The chain stops at the first field that does not read, so error holds that field's message. By
  // then options may be partly filled; use them only after true.
  if (!ParseCoordinateSystem(choice.crs.trimmed().toStdString(), &options->system, &error) ||
      !ParseCsvColumns(choice.csv_columns.trimmed().toStdString(), &options->csv_columns, &error) ||
      !ParseCsvDelimiter(choice.csv_delimiter.toStdString(), &options->csv_delimiter, &error)) {
    *problem = QString::fromStdString(error);
    return false;
  }
  return true;
}

bool ToImportOptions(const PointFileChoice& choice, ImportOptions* options, QString* problem) {
  std::string error;
  const std::string columns = choice.csv_columns.trimmed().toStdString();
  // Empty columns skip the parser and leave options->csv_columns as the caller had it, which
  // stands for reading by the header.
  if (!ParseCoordinateSystem(choice.crs.trimmed().toStdString(), &options->system, &error) ||
      (!columns.empty() && !ParseCsvColumns(columns, &options->csv_columns, &error))) {
    *problem = QString::fromStdString(error);
    return false;
  }
  return true;
}

}  // namespace pqv
