// The status bar's display of a running transfer: what it is doing, a bar of
// an upload's records, and the button that stops it. Hidden while no transfer
// runs, so that the status bar then is exactly its message pane and the three
// indicators.
#pragma once

#include <QWidget>
#include <cstddef>
#include <optional>

#include "upload/transfer_status.h"

class QLabel;
class QProgressBar;
class QToolButton;

namespace pqv {

class TransferProgressPane : public QWidget {
  Q_OBJECT

 public:
  explicit TransferProgressPane(QWidget* parent = nullptr);

  // Shows the progress of the transfer started last of the running ones, or
  // hides the pane when none runs. With more than one running, the text says
  // how many, and the stop button stops them all.
  void ShowProgress(const std::optional<ProgressReport>& latest, std::size_t running);

  QString Text() const;
  QProgressBar* Bar() const { return bar_; }
  QToolButton* StopButton() const { return stop_; }

 signals:
  void stopClicked();

 private:
  QLabel* text_;
  QProgressBar* bar_;
  QToolButton* stop_;
};

}  // namespace pqv
