/*
 * Shows the plan of the text's points in a dock and keeps text and plan in step. A change of the
 * text marks the plan stale and starts a timer; ReadNow then hands text, chosen kind and code
 * table to the reader, whose planRead signal puts the plan into the view and refreshes the kinds,
 * summary, findings and marked line through ShowPlan. In the other direction, a clicked point or
 * finding moves the text cursor. While the dock is hidden, changes merely set stale_, and
 * showEvent catches up. The view holds the current plan, labels, grid, legend and residuals; the
 * dock asks it for them.
 */
#include "app/points_plan_dock.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>
#include <algorithm>
#include <vector>

#include "app/byte_text_edit.h"
#include "app/code_table_box.h"
#include "app/dialogs.h"
#include "app/editor_text_window.h"
#include "app/points_plan_reader.h"
#include "app/plan_picture_files.h"
#include "app/points_plan_svg.h"
#include "app/points_plan_view.h"
#include "app/shell_texts.h"
#include "app/start_folder.h"
#include "core/cp936_text.h"
#include "core/numbers.h"
#include "points/point_measure.h"

namespace pqv {
namespace {

// Between a change of the text and reading it: typing and a download's lines
// gather meanwhile, and one read takes them all.
constexpr int kReadDelayMilliseconds = 250;
constexpr int kFindingRows = 5;  // the list's height, in rows

QString Metres(double value) { return QString::fromStdString(FormatFixed(value, 3)); }
QString Shown(const std::string& bytes) { return ToQString(Cp936ToDisplay(bytes)); }

}  // namespace

QString PointKindLabel(PointKind kind) { return QString::fromUtf8(kind->plan_name); }

namespace {

// A kind as the list of kinds keeps it, by its name.
QVariant KindData(PointKind kind) {
  // The size is passed along because the name is a view, which need not end in a null byte.
  return QString::fromUtf8(kind->name.data(), static_cast<qsizetype>(kind->name.size()));
}
// The way back from KindData: the name is looked up again, so the list stores plain strings rather
// than pointers.
PointKind KindOfData(const QVariant& data) { return FindPointKind(data.toString().toStdString()); }

}  // namespace

// Builds the rows from top to bottom and connects text, reader and view last, when the widgets
// their handlers use exist. The widgets are made without a parent; the layouts and setWidget give
// them one, and Qt deletes them with the dock.
PointsPlanDock::PointsPlanDock(ByteTextEdit& text, EditorTextWindow& window, Dialogs& dialogs,
                               QWidget* parent)
    : QDockWidget(QStringLiteral("点位图"), parent),
      text_(text),
      window_(window),
      dialogs_(dialogs),
      plan_(new PointsPlanView),
      reader_(new PlanReader(this)),
      delay_(new QTimer(this)) {
  // QMainWindow's saveState and restoreState know a dock by its object name, so a changed name no
  // longer matches a saved layout.
  setObjectName(QStringLiteral("points_plan"));
  setAllowedAreas(Qt::AllDockWidgetAreas);

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(4, 4, 4, 4);
  column->addLayout(BuildTools());
  column->addLayout(BuildLabelRow());
  column->addWidget(plan_, 1);
  column->addWidget(BuildMeasurementRow());
  BuildFindings(column);
  setWidget(body);
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  PointsPlanView::PreparePrinter(*printer_);
  FollowTextAndPlan();
}

QLayout* PointsPlanDock::BuildTools() {
  auto* tools = new QHBoxLayout;
  kinds_ = new QComboBox;
  kinds_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  kinds_->setToolTip(QStringLiteral("按哪种数据读取窗口中的点位"));
  // activated comes from the user's choice alone; currentIndexChanged would also fire when
  // ShowPlan fills the list and start another read.
  connect(kinds_, &QComboBox::activated, this, [this](int index) {
    ChooseKind(KindOfData(kinds_->itemData(index)));
  });
  auto* fit = new QPushButton(QStringLiteral("全图"));
  fit->setToolTip(QStringLiteral("显示全部点位"));
  connect(fit, &QPushButton::clicked, plan_, &PointsPlanView::FitAll);
  measure_ = new QPushButton(QStringLiteral("测距(&M)"));
  measure_->setCheckable(true);
  measure_->setToolTip(QStringLiteral("依次单击两个点位, 量出平距、方位角和坐标增量"));
  // Leaving the measuring mode hides the row, which also makes MeasurementText empty.
  connect(measure_, &QPushButton::toggled, this, [this](bool on) {
    plan_->SetMeasuring(on);
    if (!on) measurement_row_->hide();
  });
  codes_ = new CodeTableBox(dialogs_);
  connect(codes_, &CodeTableBox::tableChanged, this, [this] {
    // Stale first, so that a hidden dock reads with the new table when it is next shown; a visible
    // one reads now, without the delay.
    stale_ = true;
    if (isVisible()) ReadNow();
  });
  tools->addWidget(new QLabel(QStringLiteral("数据:")));
  tools->addWidget(kinds_, 1);
  tools->addWidget(new QLabel(QStringLiteral("编码表:")));
  tools->addWidget(codes_);
  tools->addWidget(fit);
  tools->addWidget(measure_);
  return tools;
}

QLayout* PointsPlanDock::BuildLabelRow() {
  auto* row = new QHBoxLayout;
  name_labels_ = new QCheckBox(QStringLiteral("点名"));
  code_labels_ = new QCheckBox(QStringLiteral("编码"));
  height_labels_ = new QCheckBox(QStringLiteral("高程"));
  // Set before the signal is connected, so the view is not told: its own starting labels have to
  // agree with these boxes. The same goes for the legend box below.
  name_labels_->setChecked(true);
  auto labels = [this] {
    plan_->SetLabels(
        {name_labels_->isChecked(), code_labels_->isChecked(), height_labels_->isChecked()});
  };
  for (QCheckBox* box : {name_labels_, code_labels_, height_labels_}) {
    connect(box, &QCheckBox::toggled, this, labels);
  }
  grid_ = new QCheckBox(QStringLiteral("格网(&G)"));
  grid_->setToolTip(QStringLiteral("显示坐标格网和指北针"));
  legend_ = new QCheckBox(QStringLiteral("图例"));
  legend_->setChecked(true);
  auto extras = [this] {
    // Starts from the view's current extras because SetExtras takes them as a whole; a fresh
    // PlanExtras would drop the residual arrows.
    PlanExtras shown = plan_->Extras();
    shown.grid = grid_->isChecked();
    shown.legend = legend_->isChecked();
    plan_->SetExtras(shown);
  };
  for (QCheckBox* box : {grid_, legend_}) connect(box, &QCheckBox::toggled, this, extras);
  auto* save = new QPushButton(QStringLiteral("保存图..."));
  save->setToolTip(SvgAvailable() ? QStringLiteral("将点位图保存为 PNG、PDF 或 SVG 文件")
                                  : QStringLiteral("将点位图保存为 PNG 或 PDF 文件"));
  connect(save, &QPushButton::clicked, this, &PointsPlanDock::OnSavePlan);
  auto* print = new QPushButton(QStringLiteral("打印..."));
  print->setToolTip(QStringLiteral("打印点位图"));
  connect(print, &QPushButton::clicked, this, &PointsPlanDock::OnPrintPlan);
  row->addWidget(new QLabel(QStringLiteral("注记:")));
  row->addWidget(name_labels_);
  row->addWidget(code_labels_);
  row->addWidget(height_labels_);
  row->addSpacing(12);
  row->addWidget(grid_);
  row->addWidget(legend_);
  row->addStretch(1);
  row->addWidget(save);
  row->addWidget(print);
  return row;
}

QWidget* PointsPlanDock::BuildMeasurementRow() {
  measurement_row_ = new QWidget;
  auto* layout = new QHBoxLayout(measurement_row_);
  layout->setContentsMargins(0, 0, 0, 0);
  // Wrapped where the dock is narrow: the whole measurement stays in view.
  measurement_ = new QLabel;
  measurement_->setWordWrap(true);
  measurement_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* copy = new QPushButton(QStringLiteral("复制"));
  copy->setToolTip(QStringLiteral("将量得的结果复制到剪贴板"));
  connect(copy, &QPushButton::clicked, this,
          [this] { QApplication::clipboard()->setText(MeasurementText()); });
  layout->addWidget(measurement_, 1);
  layout->addWidget(copy, 0, Qt::AlignTop);
  measurement_row_->hide();
  connect(plan_, &PointsPlanView::measured, this, &PointsPlanDock::ShowMeasurement);
  return measurement_row_;
}

void PointsPlanDock::BuildFindings(QVBoxLayout* column) {
  summary_ = new QLabel;
  summary_->setWordWrap(true);
  column->addWidget(summary_);
  findings_ = new QListWidget;
  findings_->setToolTip(QStringLiteral("单击一项, 选中它的点位和所在的行"));
  findings_->hide();
  // Clicked serves the mouse and activated the keyboard. Where one click raises both,
  // ChooseFinding runs twice for the same row and selects the same line again.
  connect(findings_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ChooseFinding(findings_->row(item)); });
  connect(findings_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { ChooseFinding(findings_->row(item)); });
  column->addWidget(findings_);
}

void PointsPlanDock::FollowTextAndPlan() {
  delay_->setSingleShot(true);
  delay_->setInterval(kReadDelayMilliseconds);
  connect(delay_, &QTimer::timeout, this, &PointsPlanDock::ReadNow);
  connect(&text_, &ByteTextEdit::contentChanged, this, &PointsPlanDock::ScheduleRead);
  connect(&text_, &QPlainTextEdit::cursorPositionChanged, this, &PointsPlanDock::FollowCursor);
  connect(reader_, &PlanReader::planRead, this, [this](std::shared_ptr<const PlanData> plan) {
    plan_->SetPlan(std::move(plan));
    ShowPlan();
  });
  connect(plan_, &PointsPlanView::mouseAt, this, [this](double east, double north) {
    emit statusText(QStringLiteral("E %1  N %2").arg(Metres(east), Metres(north)));
  });
  connect(plan_, &PointsPlanView::mouseLeft, this, [this] { emit statusText(QString()); });
  // The caret at the point's line, shown: the text takes the focus.
  connect(plan_, &PointsPlanView::pointClicked, this, [this](size_t offset, size_t) {
    const auto at = static_cast<std::ptrdiff_t>(offset);
    window_.Select(at, at);
    text_.setFocus(Qt::MouseFocusReason);
    window_.ShowCaret();
  });
  // A text put in the place of the old one is a new job: shown whole.
  connect(&text_, &ByteTextEdit::textReplaced, plan_, &PointsPlanView::FollowAgain);
}

// Defined here, where QPrinter is a complete type; the header merely declares it, and unique_ptr
// needs the full type to delete it.
PointsPlanDock::~PointsPlanDock() = default;

// stale_ starts as true, so the first showing reads the text; later ones read only if something
// changed meanwhile.
void PointsPlanDock::showEvent(QShowEvent* event) {
  QDockWidget::showEvent(event);
  if (stale_) ReadNow();
}

// Changes at 0, 100 and 200 ms lead to one read at about 250 ms, which takes all three. A hidden
// dock starts no timer and leaves the read to showEvent.
void PointsPlanDock::ScheduleRead() {
  stale_ = true;
  // Not restarted by each change: a steady download is read as it goes.
  if (isVisible() && !delay_->isActive()) delay_->start();
}

// Stops the timer so that a direct call, as from ChooseKind, is not followed by a second read of
// the same text. stale_ is cleared before the text is taken; a change after that sets it again.
void PointsPlanDock::ReadNow() {
  delay_->stop();
  stale_ = false;
  reader_->Read(window_.Text(), chosen_, codes_->Table());
}

bool PointsPlanDock::Reading() const { return delay_->isActive() || reader_->Busy(); }

std::shared_ptr<const PlanData> PointsPlanDock::CurrentPlan() const {
  // Both tests are needed: stale_ covers a change while the dock was hidden, when no timer runs,
  // and Reading covers the time after ReadNow has cleared stale_ but the new plan is not in yet.
  if (stale_ || Reading()) return nullptr;
  return plan_->SharedPlan();
}

// The choice is kept for later reads too. ReadPlanData falls back to the first fitting kind when
// the text does not fit the one wanted.
void PointsPlanDock::ChooseKind(std::optional<PointKind> kind) {
  chosen_ = kind;
  ReadNow();
}

// Needs a plan in the view, since it dereferences Plan() unchecked; the planRead handler calls
// SetPlan just before.
void PointsPlanDock::ShowPlan() {
  const PlanData& plan = *plan_->Plan();
  // Filled again only when the kinds change: a download reads the text
  // several times a second, and a list the user has open stays open.
  std::vector<PointKind> listed;
  for (int i = 0; i < kinds_->count(); ++i)
    listed.push_back(KindOfData(kinds_->itemData(i)));
  if (listed != plan.fits) {
    kinds_->clear();
    for (PointKind kind : plan.fits) kinds_->addItem(PointKindLabel(kind), KindData(kind));
  }
  // Kind() is null when no kind fits, and KindData would dereference it; the plan is empty in that
  // case, so this test keeps the null out.
  if (!plan.Empty()) kinds_->setCurrentIndex(kinds_->findData(KindData(plan.Kind())));
  kinds_->setEnabled(plan.fits.size() > 1);
  summary_->setText(Summary());
  ShowFindings();
  FollowCursor();
}

// Changes the arrows and leaves grid and legend as they are. The summary is written again because
// its last part describes the arrows.
void PointsPlanDock::ShowResiduals(const std::vector<ResidualArrow>& arrows) {
  PlanExtras extras = plan_->Extras();
  extras.residuals = arrows;
  plan_->SetExtras(extras);
  summary_->setText(Summary());
}

const std::vector<ResidualArrow>& PointsPlanDock::Residuals() const { return plan_->Extras().residuals; }

void PointsPlanDock::ShowFindings() {
  const PlanData& plan = *plan_->Plan();
  // Filled again only for a new plan: a row the user chose stays chosen.
  if (plan.serial == findings_of_) return;
  findings_of_ = plan.serial;
  findings_->clear();
  for (const Finding& finding : plan.findings) {
    findings_->addItem(QString::fromStdString(finding.message));
  }
  // As high as its rows, up to a few; the rest scroll.
  const int rows = std::min(findings_->count(), kFindingRows);
  // Eight findings give a height of five rows, two give two. The scroll bar's height is added so
  // that it does not cover the last row. An empty list has no row to measure, but its count of 0
  // cancels that term, and the list is hidden below.
  findings_->setFixedHeight(rows * findings_->sizeHintForRow(0) + 2 * findings_->frameWidth() +
                            findings_->horizontalScrollBar()->sizeHint().height());
  findings_->setVisible(!plan.findings.empty());
}

// Rows match plan.findings by index, since ShowFindings adds them in that order. A finding may
// name several points; the first one is selected.
void PointsPlanDock::ChooseFinding(int row) {
  const PlanData* plan = plan_->Plan();
  if (plan == nullptr || row < 0 || static_cast<size_t>(row) >= plan->findings.size()) return;
  const Finding& finding = plan->findings[static_cast<size_t>(row)];
  if (finding.points.empty()) return;
  const size_t point = finding.points.front();
  const QTextBlock line =
      text_.document()->findBlockByNumber(static_cast<int>(plan->set.points[point].line) - 1);
  // The text may have become shorter since the plan was read, and the line may be gone.
  if (!line.isValid()) return;
  QTextCursor cursor(line);
  // Moving with the anchor kept selects the line from start to end. Setting this cursor also emits
  // cursorPositionChanged, by which FollowCursor marks the line on the plan.
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  text_.setTextCursor(cursor);
  text_.ensureCursorVisible();
  plan_->ShowPoint(point);
}

// Both arguments are indices into the points of the plan in the view. The bearing is missing for
// two points at the same position, and the height difference may be missing too; each then gets a
// word in place of a number.
void PointsPlanDock::ShowMeasurement(size_t from, size_t to) {
  const std::vector<Point>& points = plan_->Plan()->set.points;
  const Measurement m = Measure(points[from], points[to]);
  const QString bearing = m.bearing ? QString::fromStdString(FormatDms(*m.bearing))
                                    : QStringLiteral("无 (同一位置)");
  const QString height = m.delta_height ? Metres(*m.delta_height) : QStringLiteral("无");
  // All seven values go into one arg call, which replaces the placeholders in a single pass: a
  // point name that contains %3 is shown as it is. Chained calls would fill it with a later value.
  measurement_->setText(QStringLiteral("%1 → %2  平距 %3 m  方位角 %4  ΔE %5  ΔN %6  ΔH %7")
                            .arg(Shown(points[from].name), Shown(points[to].name),
                                 Metres(m.distance), bearing, Metres(m.delta_east),
                                 Metres(m.delta_north), height));
  measurement_row_->show();
}

QString PointsPlanDock::MeasurementText() const {
  // isHidden tells whether the row itself was hidden, unlike isVisible, which is also false while
  // the dock is closed; a measurement can thus be fetched from a dock that is not on screen.
  return measurement_row_->isHidden() ? QString() : measurement_->text();
}

QString PointsPlanDock::Summary() const {
  const PlanData* plan = plan_->Plan();
  // Before the first read there is no plan, and the summary is empty.
  if (plan == nullptr) return {};
  return TextSummary(*plan) + ResidualSummary(*plan);
}

// Starts with its own separator because it is appended to TextSummary; without arrows it adds
// nothing.
QString PointsPlanDock::ResidualSummary(const PlanData& plan) const {
  const std::vector<ResidualArrow>& arrows = Residuals();
  if (arrows.empty()) return {};
  QString text = QStringLiteral("; 坐标变换的共同点 %1 个, %2").arg(arrows.size()).arg(ResidualScaleText(ResidualArrowFactor(arrows)));
  if (BoundsShown(plan, arrows).apart) {
    text += QStringLiteral(" (与窗口中的点位相距甚远, 似在另一坐标系, 全图只显示共同点)");
  }
  return text;
}

// Parts are added only when they apply, except the findings part, which also reports that there
// are none. Unread lines are given by their count and the number of the first.
QString PointsPlanDock::TextSummary(const PlanData& plan) const {
  if (plan.Empty()) return QStringLiteral("没有点位");
  QString text = QStringLiteral("%1: %2 个点位")
                     .arg(PointKindLabel(plan.Kind()))
                     .arg(plan.set.points.size());
  if (!plan.set.unread.empty()) {
    text += QStringLiteral(", %1 行不是点位 (第 %2 行起)")
                .arg(plan.set.unread.size())
                .arg(plan.set.unread.front().line);
  }
  if (plan.not_finite > 0) {
    text += QStringLiteral(", %1 个点位的坐标不是有限的数, 未画出").arg(plan.not_finite);
  }
  text += plan.findings.empty() ? QStringLiteral(", 检查未见问题")
                                 : QStringLiteral(", %1 项检查发现").arg(plan.findings.size());
  return text;
}

void PointsPlanDock::FollowCursor() {
  plan_->SetMarkedLine(static_cast<size_t>(text_.textCursor().blockNumber()) + 1);
}

QString PointsPlanDock::SheetTitle() const {
  // document_path is a std::function that may be unset, and calling an empty one throws; unset
  // counts as a document without a file.
  const QString path = document_path ? document_path() : QString();
  return path.isEmpty() ? QString::fromUtf8(text::kUntitled) : QFileInfo(path).fileName();
}

// Proposes a name, lets the user change it, then has the view write the picture; a cancelled
// dialog leaves everything as it was, and a failed save shows the view's error.
void PointsPlanDock::OnSavePlan() {
  const QString data_file = document_path ? document_path() : QString();
  const QString folder = StartFolder(data_file, last_folder_);
  const QString name =
      data_file.isEmpty() ? QStringLiteral("点位图") : QFileInfo(data_file).completeBaseName();
  // completeBaseName drops the last suffix alone: site.a.dat is offered as site.a.png. The filter
  // picked in the dialog comes back through the pointer and helps PlanPicturePath settle the final
  // path.
  QString filter;
  QString path = dialogs_.ChooseFileToSave(this, QDir(folder).filePath(name + ".png"),
                                           PlanPictureFilters(), &filter);
  if (path.isEmpty()) return;
  path = PlanPicturePath(path, filter);
  // Remembered before saving, so the next dialog gets this folder even if the save fails.
  last_folder_ = QFileInfo(path).absolutePath();
  // Set anew for each save and print, as the document's file name may have changed since the last
  // one.
  plan_->SetSheetTitle(SheetTitle());
  QString error;
  if (!plan_->Save(path, &error)) {
    dialogs_.ShowMessage(this, {QString::fromUtf8(text::kNoticeCaption),
                                error,
                                MessageButtons::kOk,
                                MessageIcon::kNone,
                                {}});
  }
}

void PointsPlanDock::OnPrintPlan() {
  // The page takes the shape of the view, landscape when both sides are equal. This comes before
  // the dialog, so what the user chooses there is not overwritten.
  printer_->setPageOrientation(plan_->width() >= plan_->height() ? QPageLayout::Landscape
                                                                 : QPageLayout::Portrait);
  if (!dialogs_.ChoosePrinter(this, *printer_)) return;
  plan_->SetSheetTitle(SheetTitle());
  if (!plan_->Print(*printer_)) {
    dialogs_.ShowMessage(this, {QString::fromUtf8(text::kNoticeCaption),
                                QStringLiteral("无法打印点位图"),
                                MessageButtons::kOk,
                                MessageIcon::kNone,
                                {}});
  }
}

}  // namespace pqv
