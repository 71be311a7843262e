// The window's side of the archive of transfers: 查看 › 传输记录, and the
// check of the archive at start, which tells the user when an entry was
// changed or removed or the file was damaged (and moved aside).
#pragma once

#include <QObject>
#include <thread>

namespace pqv {

class CPQV120View;
class Dialogs;
class FrameUi;
class TransferLogDialog;

class ArchiveCommands : public QObject {
  Q_OBJECT

 public:
  ArchiveCommands(QWidget& frame, CPQV120View& view, Dialogs& dialogs, FrameUi& ui);
  ~ArchiveCommands() override;

  bool OnCommand(int id);
  void OnViewTransferLog();
  TransferLogDialog& LogDialog() { return *dialog_; }
  // True once the check at start has said what it found.
  bool StartCheckDone() const { return start_check_done_; }

 signals:
  void startCheckDone();

 private:
  void CheckAtStart();

  CPQV120View& view_;
  TransferLogDialog* dialog_;
  std::thread check_;
  bool start_check_done_ = false;
};

}  // namespace pqv
