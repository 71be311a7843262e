#include "app/points_plan_dock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>
#include <vector>

#include "app/byte_text_edit.h"
#include "app/dialogs.h"
#include "app/editor_text_window.h"
#include "app/points_plan_reader.h"
#include "app/points_plan_view.h"
#include "app/shell_texts.h"

namespace pqv {
namespace {

// Between a change of the text and reading it: typing and a download's lines
// gather meanwhile, and one read takes them all.
constexpr int kReadDelayMilliseconds = 250;

}  // namespace

QString PointKindLabel(PointKind kind) { return QString::fromUtf8(kind->plan_name); }

namespace {

// A kind as the list of kinds keeps it, by its name.
QVariant KindData(PointKind kind) {
  return QString::fromUtf8(kind->name.data(), static_cast<qsizetype>(kind->name.size()));
}
PointKind KindOfData(const QVariant& data) { return FindPointKind(data.toString().toStdString()); }

}  // namespace

PointsPlanDock::PointsPlanDock(ByteTextEdit& text, EditorTextWindow& window, Dialogs& dialogs,
                               QWidget* parent)
    : QDockWidget(QStringLiteral("点位图"), parent),
      text_(text),
      window_(window),
      dialogs_(dialogs),
      plan_(new PointsPlanView),
      reader_(new PlanReader(this)),
      delay_(new QTimer(this)) {
  setObjectName(QStringLiteral("points_plan"));
  setAllowedAreas(Qt::AllDockWidgetAreas);

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(4, 4, 4, 4);
  auto* tools = new QHBoxLayout;
  auto* label_row = new QHBoxLayout;
  kinds_ = new QComboBox;
  kinds_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  kinds_->setToolTip(QStringLiteral("按哪种数据读取窗口中的点位"));
  name_labels_ = new QCheckBox(QStringLiteral("点名"));
  code_labels_ = new QCheckBox(QStringLiteral("编码"));
  height_labels_ = new QCheckBox(QStringLiteral("高程"));
  name_labels_->setChecked(true);
  auto* fit = new QPushButton(QStringLiteral("全图"));
  fit->setToolTip(QStringLiteral("显示全部点位"));
  auto* save = new QPushButton(QStringLiteral("保存图..."));
  save->setToolTip(QStringLiteral("将点位图保存为 PNG、SVG 或 PDF 文件"));
  tools->addWidget(new QLabel(QStringLiteral("数据:")));
  tools->addWidget(kinds_, 1);
  tools->addWidget(fit);
  tools->addWidget(save);
  label_row->addWidget(new QLabel(QStringLiteral("注记:")));
  label_row->addWidget(name_labels_);
  label_row->addWidget(code_labels_);
  label_row->addWidget(height_labels_);
  label_row->addStretch(1);
  column->addLayout(tools);
  column->addLayout(label_row);
  column->addWidget(plan_, 1);
  summary_ = new QLabel;
  summary_->setWordWrap(true);
  column->addWidget(summary_);
  setWidget(body);

  delay_->setSingleShot(true);
  delay_->setInterval(kReadDelayMilliseconds);
  connect(delay_, &QTimer::timeout, this, &PointsPlanDock::ReadNow);
  connect(&text_, &ByteTextEdit::contentChanged, this, &PointsPlanDock::ScheduleRead);
  connect(&text_, &QPlainTextEdit::cursorPositionChanged, this, &PointsPlanDock::FollowCursor);
  connect(reader_, &PlanReader::planRead, this, [this](std::shared_ptr<const PlanData> plan) {
    plan_->SetPlan(std::move(plan));
    ShowPlan();
  });
  connect(kinds_, &QComboBox::activated, this, [this](int index) {
    ChooseKind(KindOfData(kinds_->itemData(index)));
  });
  auto labels = [this] {
    plan_->SetLabels(
        {name_labels_->isChecked(), code_labels_->isChecked(), height_labels_->isChecked()});
  };
  for (QCheckBox* box : {name_labels_, code_labels_, height_labels_}) {
    connect(box, &QCheckBox::toggled, this, labels);
  }
  connect(fit, &QPushButton::clicked, plan_, &PointsPlanView::FitAll);
  connect(save, &QPushButton::clicked, this, &PointsPlanDock::OnSavePlan);
  connect(plan_, &PointsPlanView::pointClicked, this, [this](size_t offset, size_t) {
    const auto at = static_cast<std::ptrdiff_t>(offset);
    window_.Select(at, at);
    window_.ShowCaret();
  });
}

void PointsPlanDock::showEvent(QShowEvent* event) {
  QDockWidget::showEvent(event);
  if (stale_) ReadNow();
}

void PointsPlanDock::ScheduleRead() {
  stale_ = true;
  // Not restarted by each change: a steady download is read as it goes.
  if (isVisible() && !delay_->isActive()) delay_->start();
}

void PointsPlanDock::ReadNow() {
  delay_->stop();
  stale_ = false;
  reader_->Read(window_.Text(), chosen_);
}

bool PointsPlanDock::Reading() const { return delay_->isActive() || reader_->Busy(); }

std::shared_ptr<const PlanData> PointsPlanDock::CurrentPlan() const {
  if (stale_ || Reading()) return nullptr;
  return plan_->SharedPlan();
}

void PointsPlanDock::ChooseKind(std::optional<PointKind> kind) {
  chosen_ = kind;
  ReadNow();
}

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
  if (!plan.Empty()) kinds_->setCurrentIndex(kinds_->findData(KindData(plan.Kind())));
  kinds_->setEnabled(plan.fits.size() > 1);
  summary_->setText(Summary());
  FollowCursor();
}

QString PointsPlanDock::Summary() const {
  const PlanData* plan = plan_->Plan();
  if (plan == nullptr) return {};
  if (plan->Empty()) return QStringLiteral("没有点位");
  QString text = QStringLiteral("%1: %2 个点位")
                     .arg(PointKindLabel(plan->Kind()))
                     .arg(plan->set.points.size());
  if (!plan->set.unread.empty()) {
    text += QStringLiteral(", %1 行不是点位 (第 %2 行起)")
                .arg(plan->set.unread.size())
                .arg(plan->set.unread.front().line);
  }
  if (plan->not_finite > 0) {
    text += QStringLiteral(", %1 个点位的坐标不是有限的数, 未画出").arg(plan->not_finite);
  }
  text += plan->findings.empty() ? QStringLiteral(", 检查未见问题")
                                 : QStringLiteral(", %1 项检查发现").arg(plan->findings.size());
  return text;
}

void PointsPlanDock::FollowCursor() {
  plan_->SetMarkedLine(static_cast<size_t>(text_.textCursor().blockNumber()) + 1);
}

void PointsPlanDock::OnSavePlan() {
  QString path = dialogs_.ChooseFileToSave(
      this, QStringLiteral("点位图.png"),
      QStringLiteral("PNG 图像 (*.png);;SVG 图形 (*.svg);;PDF 文件 (*.pdf)"));
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".png");
  QString error;
  if (!plan_->Save(path, &error)) {
    dialogs_.ShowMessage(this, {QString::fromUtf8(text::kNoticeCaption),
                                error,
                                MessageButtons::kOk,
                                MessageIcon::kNone,
                                {}});
  }
}

}  // namespace pqv
