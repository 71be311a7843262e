/*
 * Carries the user's export and import answers between three forms: the fields of the dialogs,
 * string keys in QSettings, and the option structs of the core. Loading starts from the struct
 * defaults and lets in stored values, checking some of them, while saving writes the same keys
 * back. ToExportOptions and ToImportOptions check the answers in order and stop at the first one
 * that cannot be used, leaving its message in *error. They write into *options as they go, so
 * after false it may be partly filled.
 */
#include "app/points_file_choices.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <string>

#include "app/start_folder.h"

namespace pqv {
namespace {

// Shared by loading and ToExportOptions. The spin box in PointExportDialog repeats the same two
// numbers, so a change here has to be made there too.
constexpr double kMinTextHeight = 0.01, kMaxTextHeight = 100;

// The message quotes crs as the user typed it, not the form CrsText made of it. The parser's own
// reason in why is not passed on.
bool ParseSystem(const QString& crs, CoordinateSystem* system, QString* error) {
  std::string why;
  if (ParseCoordinateSystem(CrsText(crs).toStdString(), system, &why)) return true;
  *error = QStringLiteral("“坐标系”一栏的“%1”无法识别: 请填写 EPSG 代码 (例如 4547 或 EPSG:4547), "
                          "或点“选择...”按名称查找; 独立坐标系留空。")
               .arg(crs);
  return false;
}

// Unlike ParseSystem, this puts the parser's reason into the message, after the list as typed.
bool ParseColumns(const QString& columns, std::vector<CsvColumn>* parsed, QString* error) {
  std::string why;
  if (ParseCsvColumns(columns.trimmed().toStdString(), parsed, &why)) return true;
  *error = QStringLiteral("CSV 列顺序“%1”无法使用: %2").arg(columns, QString::fromStdString(why));
  return false;
}

}  // namespace

// completeBaseName drops only the last suffix, so a data file "a.b.csv" exported as DXF suggests
// "a.b.dxf". The extension carries its own dot.
QString SuggestedExportPath(const QString& last_path, const QString& data_file, ExportFormat format) {
  const QString last_folder = last_path.isEmpty() ? QString() : QFileInfo(last_path).absolutePath();
  const QString name = !data_file.isEmpty() ? QFileInfo(data_file).completeBaseName()
                       : !last_path.isEmpty() ? QFileInfo(last_path).completeBaseName()
                                              : QStringLiteral("点位");
  return QDir::toNativeSeparators(QDir(StartFolder(data_file, last_folder))
                                      .filePath(name + QString::fromUtf8(FormatInfo(format).extension)));
}

QString CrsText(const QString& crs) {
  const QString text = crs.trimmed();
  bool digits = !text.isEmpty();
  // Only ASCII digits count: " 4547 " becomes "EPSG:4547", "4547m" stays as it is, and an empty
  // text stays empty because digits starts out false.
  for (QChar c : text) digits = digits && c >= u'0' && c <= u'9';
  return digits ? QStringLiteral("EPSG:") + text : text;
}

PointExportChoice LoadPointExportChoice(QSettings& store) {
  PointExportChoice choice;
  store.beginGroup(QStringLiteral("PointExport"));
  // The member's default is passed as the fallback, so a key that was never stored leaves the
  // default in place.
  choice.path = store.value(QStringLiteral("path"), choice.path).toString();
  // The format is stored by name rather than by enum number; an absent or unknown name finds
  // nothing and the default format stays.
  if (const ExportFormatInfo* format =
          FindExportFormat(store.value(QStringLiteral("format")).toString().toStdString())) {
    choice.format = format->format;
  }
  choice.crs = store.value(QStringLiteral("crs"), choice.crs).toString();
  choice.csv_columns = store.value(QStringLiteral("columns"), choice.csv_columns).toString();
  choice.csv_delimiter = store.value(QStringLiteral("delimiter"), choice.csv_delimiter).toString();
  choice.csv_encoding = store.value(QStringLiteral("encoding"), choice.csv_encoding).toString();
  choice.three_d = store.value(QStringLiteral("three_d"), choice.three_d).toBool();
  const double height = store.value(QStringLiteral("text_height"), choice.text_height).toDouble();
  // Text that is no number reads as 0 and so falls outside the range, as "-3" does; the default
  // height then stays.
  if (height >= kMinTextHeight && height <= kMaxTextHeight) choice.text_height = height;
  if (store.value(QStringLiteral("labels")).toString() == QStringLiteral("text")) {
    choice.dxf_labels = DxfLabels::kText;
  }
  store.endGroup();
  return choice;
}

void SavePointExportChoice(const PointExportChoice& choice, QSettings& store) {
  store.beginGroup(QStringLiteral("PointExport"));
  store.setValue(QStringLiteral("path"), choice.path);
  store.setValue(QStringLiteral("format"), QString::fromUtf8(FormatInfo(choice.format).name));
  store.setValue(QStringLiteral("crs"), choice.crs);
  store.setValue(QStringLiteral("columns"), choice.csv_columns);
  store.setValue(QStringLiteral("delimiter"), choice.csv_delimiter);
  store.setValue(QStringLiteral("encoding"), choice.csv_encoding);
  store.setValue(QStringLiteral("three_d"), choice.three_d);
  store.setValue(QStringLiteral("text_height"), choice.text_height);
  store.setValue(QStringLiteral("labels"), choice.dxf_labels == DxfLabels::kText ? QStringLiteral("text")
                                                                                : QStringLiteral("blocks"));
  // Each beginGroup needs its endGroup, or the keys the caller uses next would land inside this
  // group.
  store.endGroup();
  // Writes the values out now instead of leaving it to a later moment.
  store.sync();
}

PointImportChoice LoadPointImportChoice(QSettings& store) {
  PointImportChoice choice;
  store.beginGroup(QStringLiteral("PointImport"));
  choice.path = store.value(QStringLiteral("path")).toString();
  choice.crs = store.value(QStringLiteral("crs")).toString();
  choice.csv_columns = store.value(QStringLiteral("columns")).toString();
  store.endGroup();
  return choice;
}

void SavePointImportChoice(const PointImportChoice& choice, QSettings& store) {
  store.beginGroup(QStringLiteral("PointImport"));
  store.setValue(QStringLiteral("path"), choice.path);
  store.setValue(QStringLiteral("crs"), choice.crs);
  store.setValue(QStringLiteral("columns"), choice.csv_columns);
  store.endGroup();
  store.sync();
}

// The path is checked first and the system second; the later checks rely on both having passed.
bool ToExportOptions(const PointExportChoice& choice, ExportOptions* options, QString* error) {
  if (choice.path.trimmed().isEmpty()) {
    *error = QStringLiteral("请指定导出的文件。");
    return false;
  }
  options->format = choice.format;
  if (!ParseSystem(choice.crs, &options->system, error)) return false;
  const ExportFormatInfo& info = FormatInfo(choice.format);
  // Reads the system that ParseSystem has just stored, so it must come after it. An empty system
  // with KML, for example, is refused here.
  if (info.geographic && options->system.IsLocal()) {
    *error = QStringLiteral("%1 存经纬度, 独立坐标系没有经纬度: 请在“坐标系”一栏填写点位的坐标系 "
                            "(例如 EPSG:4547, CGCS2000 3度带高斯-克吕格 中央子午线 114E), "
                            "或导出为 DXF、CSV、GeoPackage、Shapefile。")
                 .arg(QString::fromUtf8(info.driver.data(), static_cast<qsizetype>(info.driver.size())));
    return false;
  }
  options->three_d = choice.three_d;
  // Written as a negated range so that NaN is refused too. It applies to every format, not just
  // DXF.
  if (!(choice.text_height >= kMinTextHeight && choice.text_height <= kMaxTextHeight)) {
    *error =
        QStringLiteral("文字高度须在 %1 到 %2 米之间。").arg(kMinTextHeight).arg(kMaxTextHeight);
    return false;
  }
  options->text_height = choice.text_height;
  options->dxf_labels = choice.dxf_labels;
  // The CSV answers are looked at only for CSV, so a bad column list does not stop a DXF export.
  if (choice.format == ExportFormat::kCsv) {
    if (!ParseColumns(choice.csv_columns, &options->csv_columns, error)) return false;
    std::string why;
    if (!ParseCsvDelimiter(choice.csv_delimiter.toStdString(), &options->csv_delimiter, &why)) {
      *error = QStringLiteral("CSV 分隔符“%1”无法使用。").arg(choice.csv_delimiter);
      return false;
    }
    if (!ParseCsvEncoding(choice.csv_encoding.toStdString(), &options->csv_encoding, &why)) {
      *error = QStringLiteral("CSV 编码“%1”无法使用。").arg(choice.csv_encoding);
      return false;
    }
  }
  return true;
}

bool ToImportOptions(const PointImportChoice& choice, ImportOptions* options, QString* error) {
  if (choice.path.trimmed().isEmpty()) {
    *error = QStringLiteral("请指定导入的文件。");
    return false;
  }
  if (!ParseSystem(choice.crs, &options->system, error)) return false;
  // The text after the last dot, in lower case, so "B.CSV" counts as CSV.
  const QString suffix = choice.path.section(u'.', -1).toLower();
  const bool csv = suffix == QStringLiteral("csv") || suffix == QStringLiteral("txt");
  // With no columns given, options->csv_columns is left untouched.
  if (csv && !choice.csv_columns.trimmed().isEmpty()) {
    return ParseColumns(choice.csv_columns, &options->csv_columns, error);
  }
  return true;
}

}  // namespace pqv
