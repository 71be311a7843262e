#include "app/plan_window.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/plan_view.h"
#include "app/pqv120_view.h"
#include "app/shell_texts.h"

namespace pqv {
namespace {

// The text is read again at most this often while it changes: a download of
// many lines a few times a second, not once a line; typing shows at once.
constexpr int kRereadMilliseconds = 150;

}  // namespace

PlanWindow::PlanWindow(CPQV120View& view, QWidget* parent)
    : QWidget(parent, Qt::Window), view_(view), plan_(new PlanView), state_(new QLabel),
      findings_(new QListWidget), kinds_(new QComboBox) {
  setWindowTitle(QString::fromUtf8(text::kPlanWindowTitle));
  resize(720, 560);

  auto* tools = new QToolBar;
  tools->addAction(QString::fromUtf8(text::kPlanFit), plan_, &PlanView::FitAll);
  tools->addSeparator();
  auto label_toggle = [&](const char* title, bool PlanLabels::*part) {
    QAction* action = tools->addAction(QString::fromUtf8(title));
    action->setCheckable(true);
    action->setChecked(plan_->Labels().*part);
    connect(action, &QAction::toggled, this, [this, part](bool on) {
      PlanLabels labels = plan_->Labels();
      labels.*part = on;
      plan_->SetLabels(labels);
    });
  };
  label_toggle(text::kPlanLabelName, &PlanLabels::name);
  label_toggle(text::kPlanLabelCode, &PlanLabels::code);
  label_toggle(text::kPlanLabelHeight, &PlanLabels::height);
  tools->addSeparator();
  tools->addAction(QString::fromUtf8(text::kPlanSaveImage), this, &PlanWindow::SaveImage);
  tools->addSeparator();
  // Where a text fits two kinds, the user says which it is.
  kinds_->addItem(QString::fromUtf8(text::kPlanKindAuto));
  for (PointKind kind : AllPointKinds()) {
    kinds_->addItem(QString::fromUtf8(PointKindTitle(kind).data(),
                                      static_cast<qsizetype>(PointKindTitle(kind).size())),
                    static_cast<int>(kind));
  }
  tools->addWidget(kinds_);
  connect(kinds_, &QComboBox::currentIndexChanged, this, [this](int index) {
    QVariant kind = kinds_->itemData(index);
    plan_->SetKind(kind.isValid() ? std::optional(static_cast<PointKind>(kind.toInt()))
                                  : std::nullopt);
    ReadTextNow();
  });

  auto* split = new QSplitter(Qt::Vertical);
  split->addWidget(plan_);
  split->addWidget(findings_);
  split->setStretchFactor(0, 5);
  split->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tools);
  layout->addWidget(split);
  layout->addWidget(state_);

  reread_.setSingleShot(true);
  reread_.setInterval(kRereadMilliseconds);
  connect(&reread_, &QTimer::timeout, this, &PlanWindow::ReadTextNow);
  // A download changes the text line by line: the plan follows it a few
  // times a second rather than waiting for it to end.
  // A closed plan reads nothing; it reads the text again when shown.
  connect(&view_, &ByteTextEdit::contentChanged, this, [this] {
    if (isVisible() && !reread_.isActive()) reread_.start();
  });
  // A line of the window is a block of the editor (CR LF is its line break):
  // following the cursor costs nothing however long the text.
  connect(&view_, &QPlainTextEdit::cursorPositionChanged, this, &PlanWindow::FollowCursor);
  auto go_to = [this](size_t offset) {
    view_.Window().Select(static_cast<std::ptrdiff_t>(offset), static_cast<std::ptrdiff_t>(offset));
    view_.Window().ShowCaret();
  };
  connect(plan_, &PlanView::pointClicked, this, go_to);
  connect(findings_, &QListWidget::itemActivated, this, [this, go_to](QListWidgetItem* item) {
    go_to(item->data(Qt::UserRole).toULongLong());
  });
  ReadTextNow();
}

void PlanWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ReadTextNow();
}

void PlanWindow::ReadTextNow() {
  reread_.stop();
  plan_->SetText(view_.Window().Text());
  FollowCursor();
  ShowState();
}

void PlanWindow::FollowCursor() {
  plan_->SetCurrentLine(static_cast<size_t>(view_.textCursor().blockNumber()) + 1);
}

void PlanWindow::ShowState() {
  const PointSet& set = plan_->Points();
  state_->setText(QString::fromUtf8(text::kPlanState)
                      .arg(set.points.size())
                      .arg(set.unread.size())
                      .arg(plan_->Findings().size())
                      .arg(plan_->KindText()));
  findings_->clear();
  for (const Finding& finding : plan_->Findings()) {
    auto* item = new QListWidgetItem(QString::fromStdString(finding.message), findings_);
    item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(set.points[finding.points.front()].offset));
  }
  findings_->setVisible(!plan_->Findings().empty());
}

void PlanWindow::SaveImage() {
  QString path = QFileDialog::getSaveFileName(this, QString::fromUtf8(text::kPlanSaveImage), {},
                                              QString::fromUtf8(text::kPlanImageFilter));
  if (path.isEmpty()) return;
  QString error;
  if (!plan_->SaveTo(path, &error)) {
    QMessageBox::warning(this, QString::fromUtf8(text::kAppTitle), error);
  }
}

}  // namespace pqv
