/*
 * Builds the two dialogs that let the user edit a PointExportChoice or a PointImportChoice. A
 * constructor fills the widgets from the choice it is given, and Choice() reads them back into a
 * new one, so the widgets hold the answers in between. In the export dialog a change of format
 * also changes the file's ending and which option group is open. The Run functions show a dialog
 * modally and hand the answers over only after OK. Nothing is validated or stored here.
 */
#include "app/points_file_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/coordinate_system_picker.h"

namespace pqv {
namespace {

// The switch has no default, so compilers that check enum switches can point out a format without
// a title. The last return serves values outside the enum. The text is UTF-8, which is why callers
// go through fromUtf8.
const char* FormatTitle(ExportFormat format) {
  switch (format) {
    case ExportFormat::kDxf:
      return "DXF 图形 (每种编码一个图层)";
    case ExportFormat::kCsv:
      return "CSV 文本";
    case ExportFormat::kGeoJson:
      return "GeoJSON (经纬度)";
    case ExportFormat::kKml:
      return "KML (经纬度)";
    case ExportFormat::kGpkg:
      return "GeoPackage";
    case ExportFormat::kShp:
      return "Shapefile";
    case ExportFormat::kDat:
      return "DAT 坐标文件 (点名,编码,东,北,高程)";
    case ExportFormat::kLandXml:
      return "LandXML (CgPoints)";
  }
  return "";
}

// The name is the value kept in the choice, the title is what the combo box shows. The encodings
// below use the same pair.
struct Delimiter {
  const char* name;
  const char* title;
};
// The first entry of this table and of the next is what the dialog falls back to when a stored
// name is not listed, so their order matters.
constexpr Delimiter kDelimiters[] = {
    {"comma", "逗号 ,"}, {"semicolon", "分号 ;"}, {"tab", "制表符"}, {"space", "空格"}};
constexpr Delimiter kEncodings[] = {{"utf-8", "UTF-8 (带 BOM, 电子表格可直接打开)"},
                                    {"gbk", "GBK (代码页 936, 用于旧软件)"}};

// The column orders offered: the Chinese names first, the English ones as a choice.
QStringList ColumnOrders() {
  return {QString::fromUtf8(kChineseCsvColumns), QStringLiteral("name,east,north,height,code"),
          QStringLiteral("P,N,E,Z,D"), QStringLiteral("P,E,N,Z,D")};
}
constexpr const char* kColumnsHint =
    "列名或字母: 点名|name|P, 东坐标|east|E, 北坐标|north|N, 高程|height|Z, 编码|code|D";

QLineEdit* CrsEdit(const QString& crs) {
  auto* edit = new QLineEdit(crs);
  // Empty is a local grid, as the line under the field says.
  edit->setPlaceholderText(QStringLiteral("EPSG 代码, 如 4547"));
  // The name under which findChild finds the field; the dialog tests rely on it.
  edit->setObjectName(QStringLiteral("crs"));
  // Wide enough for its hint, with room for the frame.
  edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(edit->placeholderText()) +
                        4 * edit->fontMetrics().averageCharWidth());
  return edit;
}

// The row is created without a parent; the form layout it is added to hands it to the dialog,
// which then deletes it. With owner as the context of the connection, browse is no longer called
// once the dialog is gone.
QWidget* WithBrowse(QLineEdit* path, QObject* owner, const std::function<void()>& browse) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  // Wide enough to show a path of a usual depth whole.
  path->setMinimumWidth(48 * path->fontMetrics().averageCharWidth());
  // The stretch of 1 gives all spare width to the path and leaves the button at its own size.
  layout->addWidget(path, 1);
  auto* button = new QPushButton(QStringLiteral("浏览..."));
  QObject::connect(button, &QPushButton::clicked, owner, browse);
  layout->addWidget(button);
  return row;
}

// A path as typed, in the platform's own separators: as the user sees it here,
// and as it stands in every message that names it.
QString NativePath(const QString& typed) { return QDir::toNativeSeparators(typed.trimmed()); }

// The button texts are set by hand, so they do not depend on a Qt translation being loaded.
QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

PointExportDialog::PointExportDialog(const PointExportChoice& choice, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("导出点位"));
  auto* form = new QFormLayout;
  format_ = new QComboBox;
  // Each item carries its enum value as data. The dialog goes by that value and not by the index,
  // so the order of ExportFormats() is free to change.
  for (const ExportFormatInfo& info : ExportFormats()) {
    format_->addItem(QString::fromUtf8(FormatTitle(info.format)), static_cast<int>(info.format));
  }
  format_->setCurrentIndex(format_->findData(static_cast<int>(choice.format)));
  path_ = new QLineEdit(QDir::toNativeSeparators(choice.path));
  crs_ = CrsEdit(choice.crs);
  form->addRow(QStringLiteral("格式:"), format_);
  form->addRow(QStringLiteral("文件:"), WithBrowse(path_, this, [this] { Browse(); }));
  form->addRow(QStringLiteral("坐标系:"), CrsFieldRow(crs_, this));

  csv_ = new QGroupBox(QStringLiteral("CSV"));
  auto* csv_form = new QFormLayout(csv_);
  columns_ = new QComboBox;
  columns_->setEditable(true);
  columns_->addItems(ColumnOrders());
  // Must follow addItems: filling an empty combo box selects its first entry and would overwrite
  // the edit text.
  columns_->setEditText(choice.csv_columns);
  columns_->setToolTip(QString::fromUtf8(kColumnsHint));
  delimiter_ = new QComboBox;
  for (const Delimiter& d : kDelimiters) delimiter_->addItem(QString::fromUtf8(d.title), d.name);
  // findData gives -1 for a name that is not in the list, and max turns that into entry 0. A
  // stored "pipe" would therefore show as the comma.
  delimiter_->setCurrentIndex(std::max(0, delimiter_->findData(choice.csv_delimiter)));
  csv_form->addRow(QStringLiteral("列顺序:"), columns_);
  csv_form->addRow(QStringLiteral("分隔符:"), delimiter_);
  encoding_ = new QComboBox;
  for (const Delimiter& e : kEncodings) encoding_->addItem(QString::fromUtf8(e.title), e.name);
  encoding_->setCurrentIndex(std::max(0, encoding_->findData(choice.csv_encoding)));
  csv_form->addRow(QStringLiteral("编码:"), encoding_);

  dxf_ = new QGroupBox(QStringLiteral("DXF"));
  auto* dxf_form = new QFormLayout(dxf_);
  three_d_ = new QCheckBox(QStringLiteral("三维 (点位和注记在其高程处)"));
  three_d_->setChecked(choice.three_d);
  text_height_ = new QDoubleSpinBox;
  // The range has to be set before the value, since a spin box clips to its current range and the
  // default one ends at 99.99. Values are also rounded to the two decimals set here, so 1.234
  // becomes 1.23.
  text_height_->setRange(0.01, 100);
  text_height_->setDecimals(2);
  text_height_->setSuffix(QStringLiteral(" 米"));
  text_height_->setValue(choice.text_height);
  labels_ = new QComboBox;
  labels_->addItem(QStringLiteral("块参照带属性 (AutoCAD 及国产 CAD)"), static_cast<int>(DxfLabels::kBlocks));
  labels_->addItem(QStringLiteral("点和文字成组 (LibreCAD 等不显示块属性的程序)"),
                   static_cast<int>(DxfLabels::kText));
  labels_->setCurrentIndex(std::max(0, labels_->findData(static_cast<int>(choice.dxf_labels))));
  dxf_form->addRow(three_d_);
  dxf_form->addRow(QStringLiteral("点名和高程注记的文字高度:"), text_height_);
  dxf_form->addRow(QStringLiteral("注记方式:"), labels_);

  auto* column = new QVBoxLayout(this);
  column->addLayout(form);
  column->addWidget(csv_);
  column->addWidget(dxf_);
  column->addWidget(OkCancel(this));
  // Connected last on purpose: selecting the initial format above would otherwise run FollowFormat
  // while path_ and the group boxes do not exist yet.
  connect(format_, &QComboBox::currentIndexChanged, this, &PointExportDialog::FollowFormat);
  // The file stays as given: only a change of format changes its ending.
  FollowFormatOptions();
}

// Reads the widgets at the moment of the call, so it works before, during and after exec(). The
// options of a disabled group are returned as well, and so survive an export in another format.
PointExportChoice PointExportDialog::Choice() const {
  PointExportChoice choice;
  choice.path = NativePath(path_->text());
  choice.format = static_cast<ExportFormat>(format_->currentData().toInt());
  choice.crs = crs_->text().trimmed();
  choice.csv_columns = columns_->currentText().trimmed();
  choice.csv_delimiter = delimiter_->currentData().toString();
  choice.csv_encoding = encoding_->currentData().toString();
  choice.three_d = three_d_->isChecked();
  choice.text_height = text_height_->value();
  choice.dxf_labels = static_cast<DxfLabels>(labels_->currentData().toInt());
  return choice;
}

void PointExportDialog::FollowFormatOptions() {
  const auto format = static_cast<ExportFormat>(format_->currentData().toInt());
  // Disabling a group only greys it out; its widgets keep their values for when the format is
  // chosen again.
  csv_->setEnabled(format == ExportFormat::kCsv);
  dxf_->setEnabled(format == ExportFormat::kDxf);
}

void PointExportDialog::FollowFormat() {
  FollowFormatOptions();
  const ExportFormatInfo& info =
      FormatInfo(static_cast<ExportFormat>(format_->currentData().toInt()));
  // The file takes the format's ending.
  const QString path = path_->text().trimmed();
  if (!path.isEmpty()) {
    const QFileInfo file(path);
    // Cuts the suffix and its dot from the text itself, which leaves the folder as typed. For
    // "/data/site.dxf" that is 3 + 1 characters, giving "/data/site", to which ".csv" is added. A
    // name without a suffix is just extended.
    const QString base =
        file.suffix().isEmpty() ? path : path.left(path.size() - file.suffix().size() - 1);
    path_->setText(base + QString::fromUtf8(info.extension));
  }
}

void PointExportDialog::Browse() {
  const ExportFormatInfo& info =
      FormatInfo(static_cast<ExportFormat>(format_->currentData().toInt()));
  // For CSV this gives "CSV 文本 (*.csv)".
  const QString filter =
      QStringLiteral("%1 (*%2)")
          .arg(QString::fromUtf8(FormatTitle(info.format)), QString::fromUtf8(info.extension));
  // The export asks before it replaces a file (all of a Shapefile's): not here too.
  QString path = QFileDialog::getSaveFileName(this, QStringLiteral("导出点位"), path_->text(),
                                              filter, nullptr, QFileDialog::DontConfirmOverwrite);
  // An empty path means the user cancelled; the field keeps what it had.
  if (path.isEmpty()) return;
  // Only a name without any suffix gets the format's ending; another suffix is taken as the user's
  // wish.
  if (QFileInfo(path).suffix().isEmpty()) path += QString::fromUtf8(info.extension);
  path_->setText(QDir::toNativeSeparators(path));
}

PointImportDialog::PointImportDialog(const PointImportChoice& choice, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("导入点位"));
  auto* form = new QFormLayout;
  path_ = new QLineEdit(QDir::toNativeSeparators(choice.path));
  // No widget shows this folder; it is held here for Browse() and handed back by Choice().
  browse_folder_ = choice.browse_folder;
  crs_ = CrsEdit(choice.crs);
  crs_->setToolTip(QStringLiteral("点位要换算到的坐标系; 经纬度的文件 (GeoJSON 等) 必须指定"));
  columns_ = new QComboBox;
  columns_->setEditable(true);
  // A blank entry lets the user go back from a chosen order to the one in the file's header.
  columns_->addItem(QString());
  columns_->addItems(ColumnOrders());
  columns_->setEditText(choice.csv_columns);
  columns_->setToolTip(QString::fromUtf8(kColumnsHint));
  columns_->lineEdit()->setPlaceholderText(QStringLiteral("按表头"));
  form->addRow(QStringLiteral("文件:"), WithBrowse(path_, this, [this] { Browse(); }));
  form->addRow(QStringLiteral("坐标系:"), CrsFieldRow(crs_, this));
  form->addRow(QStringLiteral("CSV 列顺序:"), columns_);
  auto* column = new QVBoxLayout(this);
  column->addLayout(form);
  column->addWidget(OkCancel(this));
}

PointImportChoice PointImportDialog::Choice() const {
  // Filled by position, so the order must match the fields of PointImportChoice.
  return {NativePath(path_->text()), crs_->text().trimmed(), columns_->currentText().trimmed(), browse_folder_};
}

void PointImportDialog::Browse() {
  // Starts in browse_folder_, whatever path stands in the field.
  const QString path = QFileDialog::getOpenFileName(
      this, QStringLiteral("导入点位"), browse_folder_,
      QStringLiteral("点位文件 (*.csv *.txt *.dxf *.geojson *.json *.gpkg *.shp *.kml *.dat *.xml "
                     "*.landxml);;所有文件 (*)"));
  if (!path.isEmpty()) path_->setText(QDir::toNativeSeparators(path));
}

bool RunPointExportDialog(QWidget* owner, PointExportChoice* choice) {
  PointExportDialog dialog(*choice, owner);
  // The dialog works on its own copy, so Cancel leaves *choice untouched.
  if (dialog.exec() != QDialog::Accepted) return false;
  *choice = dialog.Choice();
  return true;
}

bool RunPointImportDialog(QWidget* owner, PointImportChoice* choice) {
  PointImportDialog dialog(*choice, owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  *choice = dialog.Choice();
  return true;
}

}  // namespace pqv
