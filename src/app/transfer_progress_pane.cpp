/*
 * Arranges a label, a bar and a stop button in one row and refills them from the newest progress
 * report. The pane holds no transfer state, so each ShowProgress call must bring both the current
 * report and the running count. A click on the button is only passed on as stopClicked; stopping
 * is left to whoever listens.
 */
#include "app/transfer_progress_pane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

#include "app/shell_texts.h"

namespace pqv {
namespace {

constexpr int kBarWidth = 120;

}  // namespace

TransferProgressPane::TransferProgressPane(QWidget* parent)
    : QWidget(parent),
      text_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      stop_(new QToolButton(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(text_);
  layout->addWidget(bar_);
  layout->addWidget(stop_);
  bar_->setFixedWidth(kBarWidth);
  bar_->setFormat(QStringLiteral("%v/%m"));
  stop_->setText(QString::fromUtf8(text::kStopTransfer));
  stop_->setToolTip(QString::fromUtf8(text::kStopTransferTip));
  connect(stop_, &QToolButton::clicked, this, &TransferProgressPane::stopClicked);
  hide();
}

void TransferProgressPane::ShowProgress(const std::optional<ProgressReport>& latest,
                                        std::size_t running) {
  if (!latest || running == 0) {
    hide();
    return;
  }
  QString text = QString::fromStdString(latest->text);
  // With two running, the latest transfer's text gains a suffix such as " (共 2 个传输)".
  if (running > 1) text += QString::fromUtf8(text::kTransfersRunning).arg(running);
  text_->setText(text);
  // A download has no total to measure against.
  bar_->setVisible(latest->total > 0);
  // A range of 0 to 0 would turn QProgressBar into a busy indicator.
  if (latest->total > 0) {
    bar_->setRange(0, static_cast<int>(latest->total));
    bar_->setValue(static_cast<int>(latest->done));
  }
  show();
}

QString TransferProgressPane::Text() const { return text_->text(); }

}  // namespace pqv
