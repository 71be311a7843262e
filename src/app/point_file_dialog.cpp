/*
 * Asks for the file and options of an export or an import and closes with OK only when they read.
 * The constructor builds the fields for the mode, Choice() gathers them into a PointFileChoice,
 * and Problem() tries that choice through the same conversion the commands use afterwards.
 * accept() shows the problem or closes. On export, a change of format goes through FollowFormat(),
 * which grays options and changes the path's ending.
 */
#include "app/point_file_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/shell_texts.h"
#include "points/point_kind.h"

namespace pqv {
namespace {

struct FormatName {
  const char* name;
  const char* title;
};
// The names are what a choice stores and what FollowFormat() puts after the dot, so each must also
// be the file ending. Browse() finds the title by the box's index, so the box must be filled in
// this order.
constexpr FormatName kFormats[] = {
    {"dxf", "DXF 图形 (*.dxf)"},           {"csv", "CSV 文本 (*.csv)"},
    {"geojson", "GeoJSON (*.geojson)"},     {"kml", "KML (*.kml)"},
    {"gpkg", "GeoPackage (*.gpkg)"},        {"shp", "Shapefile (*.shp)"},
};
constexpr const char* kImportFilter =
    "点位文件 (*.csv *.txt *.dxf *.geojson *.json *.gpkg *.shp);;所有文件 (*)";

QString U(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// The format, kind, 3D, text height and delimiter widgets are made for export only, and the other
// methods test those pointers or the mode before use. Widgets created without a parent pass to the
// dialog when their layout is installed.
PointFileDialog::PointFileDialog(Mode mode, const PointFileChoice& choice, QWidget* parent)
    : QDialog(parent), mode_(mode), path_(new QLineEdit(choice.path)),
      crs_(new QLineEdit(choice.crs)), columns_(new QLineEdit(choice.csv_columns)),
      problem_(new QLabel) {
  setWindowTitle(U(mode == Mode::kExport ? text::kExportPointsTitle : text::kImportPointsTitle));
  auto* form = new QFormLayout;

  if (mode == Mode::kExport) {
    format_ = new QComboBox;
    for (const FormatName& format : kFormats) format_->addItem(U(format.title), U(format.name));
    // findData gives -1 for a name not in the list, such as one from edited settings; the first
    // entry, DXF, is taken then.
    format_->setCurrentIndex(std::max(0, format_->findData(choice.format)));
    form->addRow(U("格式:"), format_);
    kind_ = new QComboBox;
    // The empty data becomes an empty kind in the choice, which lets the export use the detected
    // one.
    kind_->addItem(U(text::kPointFileKindAuto), QString());
    for (PointKind kind : AllPointKinds()) {
      // The title and name are passed with their sizes, so they need not end in a zero byte.
      kind_->addItem(QString::fromUtf8(PointKindTitle(kind).data(),
                                       static_cast<qsizetype>(PointKindTitle(kind).size())),
                     QString::fromUtf8(PointKindName(kind).data(),
                                       static_cast<qsizetype>(PointKindName(kind).size())));
    }
    kind_->setCurrentIndex(std::max(0, kind_->findData(choice.kind)));
    form->addRow(U("数据:"), kind_);
  }
  auto* browse = new QPushButton(U("浏览..."));
  auto* file_row = new QHBoxLayout;
  file_row->addWidget(path_);
  file_row->addWidget(browse);
  form->addRow(U("文件:"), file_row);
  crs_->setPlaceholderText(U("EPSG:4547；空为独立坐标系"));
  form->addRow(U("坐标系:"), crs_);

  if (mode == Mode::kExport) {
    three_d_ = new QCheckBox(U("点与标注放在其高程上 (三维)"));
    three_d_->setChecked(choice.three_d);
    text_height_ = new QDoubleSpinBox;
    // Set before the value, since setValue clamps to the range in force: under Qt's default upper
    // limit of 99.99 a stored 100 would be cut.
    text_height_->setRange(0.01, 100);
    text_height_->setDecimals(2);
    text_height_->setSuffix(U(" 米"));
    text_height_->setValue(choice.text_height);
    form->addRow(U("DXF:"), three_d_);
    form->addRow(U("标注字高:"), text_height_);
    delimiter_ = new QComboBox;
    delimiter_->addItem(U("逗号"), "comma");
    delimiter_->addItem(U("分号"), "semicolon");
    delimiter_->addItem(U("制表符"), "tab");
    delimiter_->addItem(U("空格"), "space");
    delimiter_->setCurrentIndex(std::max(0, delimiter_->findData(choice.csv_delimiter)));
    form->addRow(U("CSV 分隔符:"), delimiter_);
  }
  columns_->setPlaceholderText(mode == Mode::kExport ? U("name,east,north,height,code 或 P,N,E,Z,D")
                                                     : U("空为按表头；或如 P,N,E,Z,D"));
  form->addRow(U("CSV 列:"), columns_);

  problem_->setWordWrap(true);
  problem_->setStyleSheet("color: #b00000");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &PointFileDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &PointFileDialog::reject);
  connect(browse, &QPushButton::clicked, this, &PointFileDialog::Browse);
  // Connected after the boxes have their start values, so filling them does not call
  // FollowFormat() while later widgets are still missing.
  if (format_) {
    connect(format_, &QComboBox::currentIndexChanged, this, &PointFileDialog::FollowFormat);
  }

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(problem_);
  layout->addWidget(buttons);
  // The start values sent no signal, so this first call sets the grayed fields and gives a
  // remembered path the ending of the chosen format.
  FollowFormat();
}

// Fields without a widget keep the struct's defaults: an import choice comes back with format
// "dxf" and delimiter "comma", which ToImportOptions does not read.
PointFileChoice PointFileDialog::Choice() const {
  PointFileChoice choice;
  if (format_) choice.format = format_->currentData().toString();
  if (kind_) choice.kind = kind_->currentData().toString();
  choice.path = path_->text().trimmed();
  choice.crs = crs_->text().trimmed();
  if (three_d_) choice.three_d = three_d_->isChecked();
  if (text_height_) choice.text_height = text_height_->value();
  choice.csv_columns = columns_->text().trimmed();
  if (delimiter_) choice.csv_delimiter = delimiter_->currentData().toString();
  return choice;
}

// Returns the first problem found, or an empty string. The options built here are thrown away; the
// command converts the choice again.
QString PointFileDialog::Problem() const {
  PointFileChoice choice = Choice();
  if (choice.path.isEmpty()) return U("请选择文件。");
  QString problem;
  if (mode_ == Mode::kExport) {
    if (choice.csv_columns.isEmpty()) choice.csv_columns = "name,east,north,height,code";
    ExportOptions options;
    if (!ToExportOptions(choice, &options, &problem)) return problem;
    // ToExportOptions accepts an empty system as a local grid whatever the format, so the pairing
    // with a geographic format is tested here, while the user can still fill it in.
    if (FormatInfo(options.format).geographic && options.system.IsLocal()) {
      return U("KML 与 GeoJSON 存经纬度：请填写点位的坐标系 (如 EPSG:4547)。");
    }
  } else {
    ImportOptions options;
    if (!ToImportOptions(choice, &options, &problem)) return problem;
  }
  return {};
}

// The OK button comes here. With a problem the base accept() is not called and the dialog stays
// open; without one the label is emptied first.
void PointFileDialog::accept() {
  QString problem = Problem();
  problem_->setText(problem);
  if (problem.isEmpty()) QDialog::accept();
}

void PointFileDialog::Browse() {
  QString path;
  if (mode_ == Mode::kExport) {
    int index = format_->currentIndex();
    path = QFileDialog::getSaveFileName(this, windowTitle(), path_->text(), U(kFormats[index].title));
  } else {
    path = QFileDialog::getOpenFileName(this, windowTitle(), path_->text(), U(kImportFilter));
  }
  // A cancelled file dialog gives an empty path, and the one typed before is kept.
  if (!path.isEmpty()) path_->setText(path);
}

// The options of the other formats stand grayed; the file takes the format's ending.
void PointFileDialog::FollowFormat() {
  // Import has no format box, so its path keeps the ending the user gave.
  if (!format_) return;
  const QString format = format_->currentData().toString();
  three_d_->setEnabled(format == "dxf");
  text_height_->setEnabled(format == "dxf");
  delimiter_->setEnabled(format == "csv");
  columns_->setEnabled(format == "csv");
  QString path = path_->text().trimmed();
  if (!path.isEmpty()) {
    QFileInfo file(path);
    // completeBaseName drops only the last ending: with KML chosen, /tmp/site.v2.dxf becomes
    // /tmp/site.v2.kml. A bare site.dxf has the path "." and becomes ./site.kml.
    path_->setText(file.path() + "/" + file.completeBaseName() + "." + format);
  }
}

}  // namespace pqv
