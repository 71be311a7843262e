// The view: the text window and the hub of the transfer state. It handles
// the edit and print commands and the program's own commands: downloads and
// uploads run on threads of their own and reach the window only through
// host_, which carries each request out on this thread; conversions run
// here and replace the text.
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "app/byte_text_edit.h"
#include "archive/archive.h"
#include "app/editor_text_window.h"
#include "app/transfer_text_window.h"
#include "app/transfer_threads.h"
#include "app/ui_dispatcher.h"
#include "app/view_transfer_host.h"
#include "core/comm_settings.h"
#include "kinds/data_kinds.h"
#include "upload/prepare_upload.h"

class QPrinter;

namespace pqv {

class CPQV120Doc;
class Dialogs;

class CPQV120View : public ByteTextEdit {
  Q_OBJECT

 public:
  // Loads the communication settings, then becomes g_pView.
  CPQV120View(CPQV120Doc& document, Dialogs& dialogs, QPrinter& printer,
              QWidget* parent = nullptr);
  // Stops the running transfers, then writes the settings back.
  ~CPQV120View() override;

  // The commands the view handles, its own and those of the kinds of data
  // (download, upload, conversion); false for any other.
  bool OnCommand(int id);

  // 32772: the communication-parameters dialog.
  void OnCommSettings();
  // The communication-parameters dialog showing settings; OK applies and stores them.
  void EditCommSettings(CommSettings settings);
  // Which device each COM name opens.
  void OnPortMapping();
  // The line check; a suggestion it gives goes to the communication-parameters
  // dialog, for the user to confirm.
  void OnLineCheck();
  // Asks whether com_name is to open the one adapter present (device, known
  // to the user as shown_as), and saves the mapping on 是.
  void OfferPortMapping(const std::string& com_name, const std::string& device, const std::string& shown_as);

  // The text operations, on this thread, in byte positions.
  EditorTextWindow& Window() { return window_; }
  // The unsaved-text guard: true means go on.
  bool ConfirmUnsavedText();
  // What a conversion does with its result: the guard, then the whole text
  // replaced. False when the guard said No and nothing changed.
  bool ReplaceTextWith(const std::string& text);
  // The program's message box: caption "TQX全站仪提醒您", OK, no icon.
  void ShowNotice(const QString& text, const QString& detail = {});

  CommSettings Settings() const;
  void SetSettings(const CommSettings& settings);
  std::uint16_t TransferMode() const { return transfer_mode_; }
  std::uint8_t HeaderFlag() const { return header_flag_; }
  const std::string& UploadBuffer() const { return upload_buffer_; }
  Dialogs& Prompts() { return dialogs_; }

  // The archive of transfers: every download and upload is kept there while
  // archiving is on (the default); the choice is stored for the user.
  archive::Archive& TransferArchive() { return archive_; }
  bool Archiving() const { return archiving_; }
  void SetArchiving(bool on);

  // Transfers whose thread has not ended yet.
  std::size_t RunningTransfers() const { return transfers_.Running(); }
  // The progress of the running transfer started last; nullopt when none runs.
  std::optional<ProgressReport> TransferProgress() const;
  // The stop button: asks every running transfer to stop. Each closes its
  // port and ends without its closing message; the window keeps every line
  // received or echoed so far.
  void CancelTransfers() { transfers_.CancelAll(); }
  // True while a transfer's message box is up: its thread waits for the user,
  // so its progress (the time left, the seconds since the last byte) stands.
  bool TransferNoticeShowing() const { return transfer_notices_ > 0; }
  // Stops every running transfer and waits for its thread; from then on no
  // thread touches the view. Called before the view goes.
  void StopTransfers();

 signals:
  // A transfer has started or its thread has ended.
  void transfersChanged();
  // A transfer's message box is about to come up: its progress is to be shown
  // as it now stands (the last record sent, the last line received) before the
  // box, behind which it stands still.
  void transferNoticeComing();

 private:
  void OnEditUndo();
  void OnFilePrint();
  void OnFilePrintPreview();

  void Convert(Conversion conversion);
  void Download(std::uint16_t mode);
  void Upload(UploadBuilder build);
  void StartTransfer(TransferThreads::Work work, std::unique_ptr<TransferStatus> progress);

  CPQV120Doc& document_;
  Dialogs& dialogs_;
  QPrinter& printer_;
  EditorTextWindow window_;

  mutable std::mutex settings_mutex_;  // the settings are read by the transfer threads
  CommSettings settings_;
  std::uint16_t transfer_mode_ = 0;
  std::uint8_t header_flag_ = 0;
  std::string upload_buffer_;
  int transfer_notices_ = 0;

  // True while a transfer thread's change of the text is carried out.
  bool transfer_changing_ = false;
  TransferTextWindow transfer_window_;
  UiDispatcher dispatcher_;
  ViewTransferHost host_;
  archive::Archive archive_;
  std::atomic<bool> archiving_;
  TransferThreads transfers_;
};

// The one view, set when it is constructed.
extern CPQV120View* g_pView;

}  // namespace pqv
