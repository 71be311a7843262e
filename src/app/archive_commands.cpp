#include "app/archive_commands.h"

#include <QTimer>

#include "kinds/command_ids.h"
#include "app/frame_ui.h"
#include "app/pqv120_view.h"
#include "app/transfer_log_dialog.h"
#include "archive/archive_store.h"
#include "archive/verify_text.h"

namespace pqv {

ArchiveCommands::ArchiveCommands(QWidget& frame, CPQV120View& view, Dialogs& dialogs, FrameUi& ui)
    : QObject(&frame), view_(view), dialog_(new TransferLogDialog(view, dialogs, &frame)) {
  ui.AppendMenuItem(Popup::kView, cmd::kViewTransferLog, QString::fromUtf8(kTransferLogMenuText),
                    QString::fromUtf8(kTransferLogPrompt), false);
  if (view_.Archiving()) CheckAtStart();
  else start_check_done_ = true;
}

ArchiveCommands::~ArchiveCommands() {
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
    std::string moved_to, error, said;
    auto store = archive::ArchiveStore::Open(path, &moved_to, &error);
    // An archive that cannot be written (a read-only disk) is checked all the same.
    bool missing = false, damaged = false;
    if (!store) store = archive::ArchiveStore::OpenToRead(path, &error, &missing, &damaged);
    if (store) {
      const archive::VerifyReport report = store->Verify();
      if (report.state == archive::VerifyReport::State::kDamaged) {
        store.reset();
        said = archive::VerifyText(report);
        moved_to = archive::ArchiveStore::MoveAside(path, &error);
        if (moved_to.empty()) said += "\n" + error;
      } else if (report.state != archive::VerifyReport::State::kSound) {
        said = archive::VerifyText(report);
      }
    }
    if (!store && damaged) {
      archive::VerifyReport report;
      report.state = archive::VerifyReport::State::kDamaged;
      report.detail = error;
      said = archive::VerifyText(report);
    }
    if (!moved_to.empty()) said += (said.empty() ? "" : "\n") + Speak(archive::kNoticeMovedAside) + "\n" + moved_to;
    store.reset();  // done with the file before saying so
    QMetaObject::invokeMethod(this, [this, said] {
      if (!said.empty()) view_.ShowNotice(QString::fromStdString(said));
      start_check_done_ = true;
      emit startCheckDone();
    }, Qt::QueuedConnection);
  });
}

}  // namespace pqv
