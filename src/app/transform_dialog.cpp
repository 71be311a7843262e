/*
 * Fits a transformation to the points a source and a target share, shows the residuals, and
 * carries the window's points through it. Fit reads and matches both sets and stores the result;
 * Show then fills the table, plan and summary from it, and a changed tick fits again from the kept
 * common points. LoadParameters takes the result from a file instead, without common points. Apply
 * and ChangeSystem both end in MoveWindowPoints, which replaces the window's text. Refusals go to
 * the status line, and arrows are offered to listeners only while the dialog is shown and holds a
 * fit.
 */
#include "app/transform_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

#include "app/dialogs.h"
#include "app/document_file.h"
#include "app/residual_plan.h"
#include "core/numbers.h"
#include "core/utf8_text.h"
#include "transform/moved_points.h"
#include "transform/parameter_file.h"
#include "transform/parameter_text.h"
#include "transform/point_file.h"

namespace pqv {
namespace {

// The order is that of the header labels set in the constructor; kColumns, being last, is the
// number of columns.
enum Column { kUsed, kName, kDe, kDn, kDh, kPlane, kMark, kColumns };

// Sorts by the number behind the text.
class NumberItem : public QTableWidgetItem {
 public:
  // The value is kept apart from the text because as text "10.0" would sort before "9.5".
  NumberItem(const QString& text, double value) : QTableWidgetItem(text) { setData(Qt::UserRole, value); }
  bool operator<(const QTableWidgetItem& other) const override {
    return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
  }
};

// A residual that rounds to nothing is shown without a sign.
QString Mm(double metres) {
  // For example -0.00003 m is -0.03 mm, which at one decimal would leave a bare minus sign before
  // a zero.
  const std::string text = FormatFixed(metres * 1000, 1);
  return QString::fromStdString(text == "-0.0" ? "0.0" : text);
}
QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }
QString Fixed(double value, int decimals) { return Text(FormatFixed(value, decimals)); }

QString SystemName(const CoordinateSystem& system) {
  return system.IsLocal() ? QStringLiteral("独立坐标系") : QStringLiteral("EPSG:%1").arg(system.epsg);
}

// A file that can't be read comes back as a PointFile with just its message set, so callers have
// one test of ok for unreadable and unusable files alike. This rests on a default PointFile not
// being ok.
PointFile ReadFileNamed(const QString& path) {
  ReadResult read = ReadDocumentFile(path);
  if (read.status != ReadStatus::kRead) {
    PointFile refused;
    refused.message = (QDir::toNativeSeparators(path) + QStringLiteral(": ") + read.reason).toStdString();
    return refused;
  }
  return ReadPointFile(path.toStdString(), read.bytes);
}

}  // namespace

// Keeps the two callbacks instead of a copy of the text, so a fit or a move works on what the
// window holds at that moment.
TransformDialog::TransformDialog(Dialogs& dialogs, std::function<std::string()> window_text,
                                 std::function<bool(const std::string&)> replace_text, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), window_text_(std::move(window_text)), replace_text_(std::move(replace_text)) {
  setWindowTitle(QStringLiteral("坐标变换"));
  auto* files = new QGroupBox(QStringLiteral("共同点"));
  auto* files_layout = new QFormLayout(files);
  source_is_window = new QRadioButton(QStringLiteral("窗口中的文本(&W)"));
  source_is_file = new QRadioButton(QStringLiteral("文件(&F):"));
  source_is_file->setChecked(true);
  source_path = new QLineEdit;
  target_path = new QLineEdit;
  auto file_row = [&](QLineEdit* edit) {
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    auto* browse = new QPushButton(QStringLiteral("浏览..."));
    // The edit is captured by value: the click comes long after file_row, whose parameter it is,
    // has returned.
    connect(browse, &QPushButton::clicked, this, [this, edit] { ChooseFile(edit); });
    row->addWidget(browse);
    return row;
  };
  auto* source_row = new QHBoxLayout;
  source_row->addWidget(source_is_window);
  source_row->addWidget(source_is_file);
  source_row->addLayout(file_row(source_path), 1);
  files_layout->addRow(QStringLiteral("源 (实测):"), source_row);
  auto* target_label = new QLabel(QStringLiteral("目标 (工程坐标系)(&G):"));
  target_label->setBuddy(target_path);
  files_layout->addRow(target_label, file_row(target_path));

  auto* models = new QGroupBox(QStringLiteral("模型"));
  auto* models_layout = new QFormLayout(models);
  model = new QComboBox;
  // The items of the three boxes carry their enum values as data. ReadOptions and LoadParameters
  // go by that data, so items can be reordered or reworded without changing what is fitted.
  model->addItem(QStringLiteral("四参数 (平面相似变换)"), static_cast<int>(PlaneModel::kSimilarity4));
  model->addItem(QStringLiteral("六参数 (平面仿射变换)"), static_cast<int>(PlaneModel::kAffine6));
  model->addItem(QStringLiteral("七参数 (布尔莎, 地心坐标)"), static_cast<int>(PlaneModel::kHelmert7));
  height = new QComboBox;
  height->addItem(QStringLiteral("高程不变"), static_cast<int>(HeightModel::kNone));
  height->addItem(QStringLiteral("高程平移"), static_cast<int>(HeightModel::kShift));
  height->addItem(QStringLiteral("高程平面拟合"), static_cast<int>(HeightModel::kPlane));
  convention = new QComboBox;
  convention->addItem(QStringLiteral("位置矢量 (EPSG 9606)"), static_cast<int>(HelmertConvention::kPositionVector));
  convention->addItem(QStringLiteral("坐标框架 (EPSG 9607)"), static_cast<int>(HelmertConvention::kCoordinateFrame));
  source_system = new QLineEdit;
  target_system = new QLineEdit;
  source_system->setPlaceholderText(QStringLiteral("如 EPSG:2435"));
  target_system->setPlaceholderText(QStringLiteral("如 EPSG:4547"));
  tolerance = new QLineEdit;
  tolerance->setPlaceholderText(QStringLiteral("不填: 其余点中误差的三倍"));
  models_layout->addRow(QStringLiteral("转换模型:"), model);
  models_layout->addRow(QStringLiteral("高程:"), height);
  models_layout->addRow(QStringLiteral("旋转约定:"), convention);
  models_layout->addRow(QStringLiteral("源坐标系:"), source_system);
  models_layout->addRow(QStringLiteral("目标坐标系:"), target_system);
  models_layout->addRow(QStringLiteral("残差限差 (米)(&T):"), tolerance);
  connect(model, &QComboBox::currentIndexChanged, this, &TransformDialog::FollowModel);
  // Adding the first item had already made it current before the signal was connected, so the
  // boxes are set by hand this once.
  FollowModel();

  table = new QTableWidget(0, kColumns);
  table->setHorizontalHeaderLabels({QStringLiteral("参加"), QStringLiteral("点名"), QStringLiteral("ΔE (mm)"),
                                    QStringLiteral("ΔN (mm)"), QStringLiteral("ΔH (mm)"),
                                    QStringLiteral("平面 (mm)"), QStringLiteral("标记")});
  table->setSortingEnabled(true);
  table->verticalHeader()->hide();
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // The signal also comes for items the program sets. Without the test of filling_, Show would
  // start a new fit from inside its own filling of the table.
  connect(table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (!filling_ && item->column() == kUsed) TicksChanged();
  });
  plan = new ResidualPlan;
  summary_ = new QPlainTextEdit;
  summary_->setReadOnly(true);
  summary_->setMaximumBlockCount(200);
  status_ = new QLabel;
  status_->setWordWrap(true);

  auto* fit = new QPushButton(QStringLiteral("计算(&C)"));
  save = new QPushButton(QStringLiteral("保存参数(&S)..."));
  auto* load = new QPushButton(QStringLiteral("载入参数(&L)..."));
  inverse = new QCheckBox(QStringLiteral("反算 (目标 → 源)"));
  apply = new QPushButton(QStringLiteral("应用(&A)"));
  apply->setToolTip(QStringLiteral("转换窗口中的点位, 结果作为新的未保存文本"));
  auto* close = new QPushButton(QStringLiteral("关闭"));
  connect(fit, &QPushButton::clicked, this, [this] { Fit(); });
  connect(save, &QPushButton::clicked, this, [this] {
    const QString path = dialogs_.ChooseFileToSave(this, QStringLiteral("转换参数.txt"),
                                                   QStringLiteral("转换参数 (*.txt);;所有文件 (*)"));
    if (!path.isEmpty()) SaveParameters(path);
  });
  connect(load, &QPushButton::clicked, this, [this] {
    const QString path = dialogs_.ChooseFileToOpen(this, {}, QStringLiteral("转换参数 (*.txt);;所有文件 (*)"));
    if (!path.isEmpty()) LoadParameters(path);
  });
  connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
  // Rejecting hides the dialog without destroying it, so the fit is still there at the next
  // opening; hideEvent withdraws the residuals meanwhile.
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // Both need a fit. Show enables them with a good result and DropFit disables them again.
  save->setEnabled(false);
  apply->setEnabled(false);

  auto* buttons = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{fit, save, load}) buttons->addWidget(w);
  buttons->addStretch(1);
  for (QWidget* w : std::initializer_list<QWidget*>{inverse, apply, close}) buttons->addWidget(w);

  // The change of zone, apart from the fit.
  auto* change = new QGroupBox(QStringLiteral("换带 (经 PROJ)"));
  auto* change_layout = new QHBoxLayout(change);
  change_from = new QLineEdit;
  change_to = new QLineEdit;
  change_from->setPlaceholderText(QStringLiteral("如 EPSG:4547"));
  change_to->setPlaceholderText(QStringLiteral("如 EPSG:4548"));
  auto* change_button = new QPushButton(QStringLiteral("换带"));
  change_button->setToolTip(QStringLiteral("把窗口中的点位换到另一坐标系, 结果作为新的未保存文本"));
  connect(change_button, &QPushButton::clicked, this, [this] { ChangeSystem(); });
  change_layout->addWidget(new QLabel(QStringLiteral("窗口中的点位从")));
  change_layout->addWidget(change_from, 1);
  change_layout->addWidget(new QLabel(QStringLiteral("到")));
  change_layout->addWidget(change_to, 1);
  change_layout->addWidget(change_button);

  auto* results = new QSplitter(Qt::Horizontal);
  auto* left = new QSplitter(Qt::Vertical);
  left->addWidget(table);
  left->addWidget(summary_);
  results->addWidget(left);
  results->addWidget(plan);
  // Room for the whole table; the summary below it is a few lines.
  left->setSizes({320, 150});
  results->setSizes({560, 400});

  auto* top = new QHBoxLayout;
  top->addWidget(files, 3);
  top->addWidget(models, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(results, 1);
  layout->addLayout(buttons);
  layout->addWidget(change);
  layout->addWidget(status_);
  resize(980, 640);
}

// The seven-parameter model takes no separate height model, and the rotation convention matters to
// that model alone. A disabled box keeps its choice, and ReadOptions still reads it.
void TransformDialog::FollowModel() {
  const bool seven = model->currentData().toInt() == static_cast<int>(PlaneModel::kHelmert7);
  height->setEnabled(!seven);
  convention->setEnabled(seven);
}

void TransformDialog::ChooseFile(QLineEdit* into) {
  const QString path = dialogs_.ChooseFileToOpen(
      this, QFileInfo(into->text()).path(),
      QStringLiteral("点位文件 (*.txt *.csv *.dat *.dxf *.geojson *.json *.gpkg *.shp *.kml *.xml);;所有文件 (*)"));
  if (path.isEmpty()) return;
  into->setText(QDir::toNativeSeparators(path));
  // Picking a source file also selects the file as source; otherwise the fit would go on reading
  // the window's text.
  if (into == source_path) source_is_file->setChecked(true);
}

// Returns false in every case, so that a caller can show the message and fail in one statement.
// The red stays until a later success clears the style sheet, which is why each success path does
// so before setting its text.
bool TransformDialog::Refuse(const QString& text) {
  status_->setText(text);
  status_->setStyleSheet(QStringLiteral("color: #b00000"));
  return false;
}

// Fills options from the widgets as they are now. On false the reason is already on the status
// line and options may be half filled. Names are appended to without, so callers pass fresh
// options.
bool TransformDialog::ReadOptions(FitOptions* options) {
  options->model = static_cast<PlaneModel>(model->currentData().toInt());
  options->height = static_cast<HeightModel>(height->currentData().toInt());
  options->convention = static_cast<HelmertConvention>(convention->currentData().toInt());
  std::string error;
  for (auto [edit, system] : {std::pair{source_system, &options->source}, std::pair{target_system, &options->target}}) {
    if (!ParseCoordinateSystem(edit->text().trimmed().toStdString(), system, &error)) return Refuse(Text(error));
  }
  if (const QString text = tolerance->text().trimmed(); !text.isEmpty()) {
    double metres = 0;
    // Written as a negated comparison so that a NaN is refused too; metres <= 0 would let it
    // through. A blank field never gets here and leaves the tolerance at its default.
    if (!ReadExact(text.toStdString(), &metres) || !(metres > 0)) {
      return Refuse(QStringLiteral("残差限差应为大于 0 的米数"));
    }
    options->tolerance = metres;
  }
  // Sorting moves the rows, so a row number says nothing about which point it is. The name stored
  // in the tick's item identifies the point instead.
  for (int row = 0; row < table->rowCount(); ++row) {
    QTableWidgetItem* used = table->item(row, kUsed);
    if (used && used->checkState() == Qt::Unchecked) {
      options->without.push_back(used->data(Qt::UserRole + 1).toByteArray().toStdString());
    }
  }
  return true;
}

// A failed fit also discards the previous one, so that Save and Apply can't go on using parameters
// that don't belong to the files and options now entered.
bool TransformDialog::Fit() {
  if (FitFiles()) return true;
  DropFit();
  return false;
}

// Leaves the table and common_ alone, so that changing a tick can bring a fit back, and leaves the
// status line alone, so that the reason for the failure stays readable. The result and the arrows
// are emptied before listeners are told.
void TransformDialog::DropFit() {
  result_ = FitResult{};
  summary_->clear();
  save->setEnabled(false);
  apply->setEnabled(false);
  plan->SetArrows({});
  OfferResiduals(isVisible());
}

// An empty list tells the listeners to show nothing. The arrows are taken from the plan, so the
// plan has to be up to date before this is called.
void TransformDialog::OfferResiduals(bool shown) {
  emit residualsChanged(shown && result_.ok ? plan->Arrows() : std::vector<ResidualArrow>{});
}

void TransformDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  OfferResiduals(true);
}

// Minimised with the window, the dialog is still open.
void TransformDialog::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // A spontaneous hide comes from the window system, as when minimising. Closing the dialog is not
  // spontaneous and withdraws the residuals.
  if (!event->spontaneous()) OfferResiduals(false);
}

// Works on local variables until the fit has succeeded, and only then replaces common_, targets_
// and result_, so those three belong to the same fit. Each refusal on the way returns with its
// reason shown.
bool TransformDialog::FitFiles() {
  if (target_path->text().trimmed().isEmpty()) return Refuse(QStringLiteral("请选择目标 (工程坐标系) 的点位文件"));
  PointFile source;
  if (source_is_window->isChecked()) {
    source = ReadPointText(window_text_());
    if (!source.ok) source.message = "窗口中: " + source.message;
  } else {
    if (source_path->text().trimmed().isEmpty()) return Refuse(QStringLiteral("请选择源 (实测) 的点位文件"));
    source = ReadFileNamed(QDir::fromNativeSeparators(source_path->text().trimmed()));
  }
  if (!source.ok) return Refuse(Text(source.message));
  PointFile target = ReadFileNamed(QDir::fromNativeSeparators(target_path->text().trimmed()));
  if (!target.ok) return Refuse(Text(target.message));
  CommonPoints common = MatchCommonPoints(source.set.points, target.set.points);
  if (!common.refusal.empty()) return Refuse(Text(common.refusal));
  // Ticks carry over to the same points; new points start ticked.
  FitOptions options;
  if (!ReadOptions(&options)) return false;
  // The table may still list points of earlier files or of loaded parameters. If B was unticked
  // and the new files share A, C and D, B is dropped from the exclusions here, and D, which no row
  // excludes, takes part.
  std::erase_if(options.without, [&](const std::string& name) {
    return std::none_of(common.points.begin(), common.points.end(),
                        [&](const CommonPoint& p) { return p.name == name; });
  });
  FitResult fit = FitTransformation(common.points, options);
  if (!fit.ok) return Refuse(QStringLiteral("无法求转换参数: ") + Text(fit.message));
  // Moves the points alone; the two counts in common are still valid for the message below.
  common_ = std::move(common.points);
  targets_.clear();
  // Show looks up where to draw an arrow here by name. After a fit these are the common points'
  // targets, after a load the whole target file.
  for (const CommonPoint& p : common_) targets_.push_back(p.target);
  result_ = std::move(fit);
  Show();
  status_->setStyleSheet({});
  status_->setText(QStringLiteral("共同点 %1 个 (%2 个只在源中, %3 个只在目标中)")
                       .arg(common_.size())
                       .arg(common.only_in_source)
                       .arg(common.only_in_target));
  return true;
}

// Fits again from the points in memory, without reading the files a second time. The other options
// are read afresh, so a model or tolerance changed since the last fit takes effect with the tick
// as well.
void TransformDialog::TicksChanged() {
  // Loaded parameters come without common points, so there is nothing to fit again.
  if (common_.empty()) return;
  FitOptions options;
  // ReadOptions has already shown its reason, and DropFit doesn't overwrite it.
  if (!ReadOptions(&options)) return DropFit();
  FitResult fit = FitTransformation(common_, options);
  if (!fit.ok) {
    DropFit();
    Refuse(QStringLiteral("无法求转换参数: ") + Text(fit.message));
    return;
  }
  result_ = std::move(fit);
  Show();
  status_->setStyleSheet({});
  status_->setText(QStringLiteral("已重新计算: %1 个点参加").arg(result_.used));
}

QString TransformDialog::Summary() const {
  if (!result_.ok) return {};
  const Transformation& t = result_.transformation;
  QStringList lines;
  // Indexed by the enum's value, as heights is below, so the order and length must follow the
  // enum; a new model needs its entry here.
  const QString models[] = {QStringLiteral("四参数"), QStringLiteral("六参数"), QStringLiteral("七参数")};
  QString head = models[static_cast<int>(t.model)];
  if (t.model == PlaneModel::kHelmert7) {
    head += t.convention == HelmertConvention::kPositionVector ? QStringLiteral(" (位置矢量)") : QStringLiteral(" (坐标框架)");
  } else {
    const QString heights[] = {QStringLiteral("高程不变"), QStringLiteral("高程平移"), QStringLiteral("高程平面拟合")};
    head += QStringLiteral(", ") + heights[static_cast<int>(t.height)];
  }
  lines << head << QStringLiteral("源坐标系: %1, 目标坐标系: %2").arg(SystemName(t.source), SystemName(t.target));
  if (t.model == PlaneModel::kHelmert7) {
    lines << QStringLiteral("平移 X %1 m, Y %2 m, Z %3 m").arg(Fixed(t.tx, 4), Fixed(t.ty, 4), Fixed(t.tz, 4));
    lines << QStringLiteral("旋转 X %1\", Y %2\", Z %3\"").arg(Fixed(t.rx, 6), Fixed(t.ry, 6), Fixed(t.rz, 6));
    lines << QStringLiteral("尺度 %1 ppm").arg(Fixed(t.scale_ppm, 6));
  } else {
    lines << QStringLiteral("东平移 %1 m, 北平移 %2 m").arg(Fixed(t.te, 4), Fixed(t.tn, 4));
    if (t.model == PlaneModel::kSimilarity4) {
      const double degrees = SimilarityRotation(t) * 180 / std::numbers::pi, scale = SimilarityScale(t);
      lines << QStringLiteral("旋转 %1 (逆时针, 由东向北)").arg(Text(DegreesMinutesSeconds(degrees)));
      // The scale is given both as a factor and as its difference from one: 1.0000123 is shown
      // with 12.3000 ppm.
      lines << QStringLiteral("尺度 %1 (%2 ppm)").arg(Fixed(scale, 10), Fixed((scale - 1) * 1e6, 4));
    } else {
      lines << QStringLiteral("a11 %1, a12 %2").arg(Fixed(t.a11, 12), Fixed(t.a12, 12));
      lines << QStringLiteral("a21 %1, a22 %2").arg(Fixed(t.a21, 12), Fixed(t.a22, 12));
    }
    if (t.height != HeightModel::kNone) lines << QStringLiteral("高程平移 %1 m").arg(Fixed(t.h0, 4));
    if (t.height == HeightModel::kPlane) {
      // A slope in metres per metre times 1e6 is mm per km: 0.00002 gives 20.000.
      lines << QStringLiteral("高程坡度 东 %1 mm/km, 北 %2 mm/km").arg(Fixed(t.he * 1e6, 3), Fixed(t.hn * 1e6, 3));
    }
  }
  QString rms = QStringLiteral("参加拟合的 %1 个点中误差: 平面 %2 mm").arg(result_.used).arg(Mm(result_.rms_plane));
  if (result_.rms_height) rms += QStringLiteral(", 高程 %1 mm").arg(Mm(*result_.rms_height));
  lines << rms;
  return lines.join(u'\n');
}

// Rebuilds everything shown from result_, common_ and targets_, which therefore have to be set
// first. Fit, TicksChanged and LoadParameters all end up here.
void TransformDialog::Show() {
  filling_ = true;
  // With sorting on, setting a cell of the sorted column could move the row at once, and the
  // remaining cells of that point would land in another row.
  table->setSortingEnabled(false);
  table->setRowCount(static_cast<int>(result_.residuals.size()));
  std::vector<ResidualArrow> arrows;
  int row = 0;
  for (const Residual& r : result_.residuals) {
    auto* used = new QTableWidgetItem;
    used->setCheckState(r.used ? Qt::Checked : Qt::Unchecked);
    // The bytes of the name are kept as the fit knows them, since ReadOptions hands them back for
    // comparison. The column beside it shows a UTF-8 conversion, which wouldn't compare equal for
    // a Chinese name.
    used->setData(Qt::UserRole + 1, QByteArray::fromStdString(r.name));
    // Ticks change the fit only where its points are here (not for loaded parameters).
    used->setFlags(common_.empty() ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    const QString name = Text(Cp936ToUtf8(r.name));
    table->setItem(row, kUsed, used);
    table->setItem(row, kName, new QTableWidgetItem(name));
    table->setItem(row, kDe, new NumberItem(Mm(r.de), r.de));
    table->setItem(row, kDn, new NumberItem(Mm(r.dn), r.dn));
    // A point without a height residual shows a dash but sorts as 0, between the negative and the
    // positive ones.
    table->setItem(row, kDh, r.dh ? new NumberItem(Mm(*r.dh), *r.dh) : new NumberItem(QStringLiteral("-"), 0));
    table->setItem(row, kPlane, new NumberItem(Mm(r.plane), r.plane));
    table->setItem(row, kMark, new QTableWidgetItem(r.marked ? QStringLiteral("可疑") : QString()));
    if (r.marked) {
      // Runs after all the row's cells are set, because item() returns null for an empty cell.
      for (int column = 0; column < kColumns; ++column) table->item(row, column)->setForeground(QColor(200, 0, 0));
    }
    // A name not found in targets_ gets its table row but no arrow. If a loaded target file has
    // the name twice, the first one gives the place.
    const auto target = std::find_if(targets_.begin(), targets_.end(), [&](const Point& p) { return p.name == r.name; });
    // A target file's point at no finite place (1e999) has no place on a plan.
    if (target != targets_.end() && std::isfinite(target->east) && std::isfinite(target->north)) {
      // The arrow starts at the target's position, and its marks for used and suspect points are
      // the same as the table's.
      arrows.push_back({name, target->east, target->north, r.de, r.dn, r.used, r.marked});
    }
    ++row;
  }
  // Sorts the finished rows at once by the column the user last chose, while filling_ still holds
  // back the tick handler.
  table->setSortingEnabled(true);
  filling_ = false;
  // Has to come before OfferResiduals, which reads the arrows back from the plan.
  plan->SetArrows(std::move(arrows));
  summary_->setPlainText(Summary());
  save->setEnabled(result_.ok);
  apply->setEnabled(result_.ok);
  OfferResiduals(isVisible());
}

// Writes the whole result, not just the transformation, since a later load fills the table from
// its residuals. A failed save leaves the fit as it was.
bool TransformDialog::SaveParameters(const QString& path) {
  if (!result_.ok) return Refuse(QStringLiteral("还没有转换参数"));
  QString reason;
  if (!WriteDocumentFile(path, WriteParameterFile(result_), &reason)) {
    return Refuse(QStringLiteral("无法保存参数: ") + reason);
  }
  status_->setStyleSheet({});
  status_->setText(QStringLiteral("参数已保存到 %1").arg(QDir::toNativeSeparators(path)));
  return true;
}

// Reads into a separate result, so a file that is unreadable or malformed leaves the present fit
// and table untouched.
bool TransformDialog::LoadParameters(const QString& path) {
  ReadResult read = ReadDocumentFile(path);
  if (read.status != ReadStatus::kRead) return Refuse(QStringLiteral("无法读取参数: ") + read.reason);
  FitResult loaded;
  std::string error;
  if (!ReadParameterFile(read.bytes, &loaded, &error)) return Refuse(Text(error));
  result_ = std::move(loaded);
  // The old points didn't produce these parameters. Emptied before Show, common_ makes the ticks
  // there uncheckable, so they can't start a fit from unrelated points.
  common_.clear();
  targets_.clear();
  // The target file serves here just to place the arrows. If it is missing or can't be read, the
  // load still succeeds and the plan stays empty.
  if (const QString target = target_path->text().trimmed(); !target.isEmpty()) {
    PointFile file = ReadFileNamed(QDir::fromNativeSeparators(target));
    if (file.ok) targets_ = std::move(file.set.points);
  }
  // Puts the loaded choices into the boxes, so that a later fit starts from them. A changed model
  // also runs FollowModel through the box's signal.
  for (QComboBox* box : {model, height, convention}) {
    const int value = box == model ? static_cast<int>(result_.transformation.model)
                      : box == height ? static_cast<int>(result_.transformation.height)
                                      : static_cast<int>(result_.transformation.convention);
    box->setCurrentIndex(box->findData(value));
  }
  // A local system is shown as a blank field; others in the EPSG:2435 form that the placeholders
  // suggest.
  source_system->setText(result_.transformation.source.IsLocal() ? QString() : SystemName(result_.transformation.source));
  target_system->setText(result_.transformation.target.IsLocal() ? QString() : SystemName(result_.transformation.target));
  Show();
  status_->setStyleSheet({});
  QString loaded_text = QStringLiteral("已载入 %1").arg(QDir::toNativeSeparators(path));
  // No arrow could be placed: there was no usable target file, or it has none of these names at a
  // finite position.
  if (plan->Arrows().empty()) loaded_text += QStringLiteral("; 选择含这些共同点的目标文件, 图中才画出残差");
  status_->setText(loaded_text);
  return true;
}

// The common end of Apply and ChangeSystem: parses the window's text, moves its points and
// replaces the text in one go. Nothing is written unless the whole move succeeded. done is the
// words for the message, such as the one for an inverse.
bool TransformDialog::MoveWindowPoints(const std::function<bool(GridPoint*)>& move, const QString& done) {
  PointFile window = ReadPointText(window_text_());
  if (!window.ok) return Refuse(QStringLiteral("窗口中没有可以转换的点位"));
  MovedPoints moved = MovePoints(window.set, move);
  if (!moved.ok) return Refuse(Text(moved.message));
  // When the text wasn't replaced, the status line is left as it was and no success is reported.
  if (!replace_text_(moved.text)) return false;
  status_->setStyleSheet({});
  status_->setText(QStringLiteral("已%1 %2 个点位, 窗口中是新的未保存文本").arg(done).arg(moved.points));
  return true;
}

bool TransformDialog::Apply() {
  if (!result_.ok) return Refuse(QStringLiteral("还没有转换参数"));
  Transformer transformer;
  std::string error;
  if (!transformer.Start(result_.transformation, &error)) return Refuse(Text(error));
  // Read once, so that the direction of the move and the words reporting it agree.
  const bool back = inverse->isChecked();
  // Capturing by reference is enough here, as the points are moved before the call returns and
  // transformer is still alive.
  return MoveWindowPoints([&](GridPoint* p) { return back ? transformer.Inverse(p) : transformer.Forward(p); },
                          back ? QStringLiteral("反算") : QStringLiteral("转换"));
}

// Uses its own two fields and neither reads nor changes result_, so it works without a fit and
// leaves an existing one in place.
bool TransformDialog::ChangeSystem() {
  CoordinateSystem from, to;
  std::string error;
  // Parsing stops at the first field that fails, so error holds the reason for that one, the
  // origin before the destination.
  if (!ParseCoordinateSystem(change_from->text().trimmed().toStdString(), &from, &error) ||
      !ParseCoordinateSystem(change_to->text().trimmed().toStdString(), &to, &error)) {
    return Refuse(Text(error));
  }
  SystemChange change;
  if (!change.Start(from, to, &error)) return Refuse(Text(error));
  return MoveWindowPoints([&](GridPoint* p) { return change.Move(p); },
                          QStringLiteral("从 %1 换到 %2").arg(SystemName(from), SystemName(to)));
}

}  // namespace pqv
