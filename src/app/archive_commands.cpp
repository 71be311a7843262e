/*
 * Adds the transfer log to the view menu and, when the view archives transfers, checks the archive
 * on a worker thread. The result comes back through the event loop, so the notice, the flag and
 * the signal are handled in this object's own thread.
 */
#include "app/archive_commands.h"

#include <QTimer>

#include "kinds/command_ids.h"
#include "app/frame_ui.h"
#include "app/pqv120_view.h"
#include "app/transfer_log_dialog.h"
#include "archive/start_check.h"

namespace pqv {

ArchiveCommands::ArchiveCommands(QWidget& frame, CPQV120View& view, Dialogs& dialogs, FrameUi& ui)
    : QObject(&frame), view_(view), dialog_(new TransferLogDialog(view, dialogs, &frame)) {
  ui.AppendMenuItem(Popup::kView, cmd::kViewTransferLog, QString::fromUtf8(kTransferLogMenuText),
                    QString::fromUtf8(kTransferLogPrompt), false);
  // Without archiving the flag is set at once and startCheckDone() is not emitted.
  if (view_.Archiving()) CheckAtStart();
  else start_check_done_ = true;
}

ArchiveCommands::~ArchiveCommands() {
  // Destroying a std::thread that is still joinable ends the program, so closing waits until the
  // check has read the archive.
  if (check_.joinable()) check_.join();
}

bool ArchiveCommands::OnCommand(int id) {
  if (id != cmd::kViewTransferLog) return false;
  OnViewTransferLog();
  return true;
}

void ArchiveCommands::OnViewTransferLog() {
  dialog_->show();
  dialog_->raise();
  dialog_->activateWindow();
}

// The whole archive is read, which takes a while when it is large: on a
// thread of its own, and the user is told afterwards.
void ArchiveCommands::CheckAtStart() {
  const std::string path = view_.TransferArchive().Path();
  check_ = std::thread([this, path] {
    const std::string said = archive::CheckAtStart(path, archive::CheckDepth::kWhole);
    QMetaObject::invokeMethod(this, [this, said] {
      if (!said.empty()) view_.ShowNotice(QString::fromStdString(said));
      start_check_done_ = true;
      emit startCheckDone();
    }, Qt::QueuedConnection);
  });
}

}  // namespace pqv
