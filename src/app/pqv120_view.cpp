#include "app/pqv120_view.h"

#include <QPrinter>

#include "kinds/command_ids.h"
#include "app/dialogs.h"
#include "app/pqv120_doc.h"
#include "app/shell_texts.h"
#include "archive/archive_head.h"
#include "archive/archive_location.h"
#include "archive/archived_transfers.h"
#include "serial/port_mapping.h"
#include "serial/receive_thread.h"
#include "settings/archive_settings.h"
#include "settings/comm_settings_store.h"
#include "upload/send_thread.h"

namespace pqv {
namespace {

std::string UploadKindName(UploadBuilder build) {
  for (const UploadKind& kind : UploadKinds()) {
    if (kind.build == build) return std::string(kind.name);
  }
  return "";
}

}  // namespace

CPQV120View* g_pView = nullptr;

CPQV120View::CPQV120View(CPQV120Doc& document, Dialogs& dialogs, QPrinter& printer,
                         QWidget* parent)
    : ByteTextEdit(parent),
      document_(document),
      dialogs_(dialogs),
      printer_(printer),
      window_(*this),
      settings_(LoadCommSettings()),
      transfer_window_(window_, transfer_changing_),
      host_({&dispatcher_, &transfer_window_,
             [this](const std::string& text, const std::string& detail) {
               emit transferNoticeComing();
               ++transfer_notices_;
               ShowNotice(QString::fromStdString(text), QString::fromStdString(detail));
               --transfer_notices_;
             },
             [this] { return Settings(); },
             [this](const std::string& com_name, const std::string& device, const std::string& shown_as) {
               OfferPortMapping(com_name, device, shown_as);
             }}),
      archive_(archive::DefaultArchivePath(),
               [this](const std::string& message) {
                 // From a transfer's thread, which must not wait for the user.
                 QMetaObject::invokeMethod(
                     this, [this, message] { ShowNotice(QString::fromStdString(message)); },
                     Qt::QueuedConnection);
               }),
      archiving_(LoadArchiving()) {
  archive::KeepHeadCopyIn({LoadArchiveHead, SaveArchiveHead});
  archive_.SetWholeTextAt(Speak({"in the window", "窗口中"}));
  archive_.CloseLaterWhenFull();
  connect(this, &ByteTextEdit::contentChanged, this, [this] {
    document_.SetModifiedFlag();
    // What a download stores or an upload echoes is not the file's text.
    if (transfer_changing_) document_.ForgetFile();
  });
  g_pView = this;
}

CPQV120View::~CPQV120View() {
  StopTransfers();
  SaveCommSettings(Settings());
  if (g_pView == this) g_pView = nullptr;
}

bool CPQV120View::OnCommand(int id) {
  // The view's command map.
  struct Handler {
    int id;
    void (CPQV120View::*run)();
  };
  static constexpr Handler kHandlers[] = {
      {cmd::kEditUndo, &CPQV120View::OnEditUndo},
      {cmd::kEditCut, &CPQV120View::cut},
      {cmd::kEditCopy, &CPQV120View::copy},
      {cmd::kEditPaste, &CPQV120View::paste},
      {cmd::kFilePrint, &CPQV120View::OnFilePrint},
      {cmd::kFilePrintPreview, &CPQV120View::OnFilePrintPreview},
      {cmd::kCommSettings, &CPQV120View::OnCommSettings},
      {cmd::kPortMapping, &CPQV120View::OnPortMapping},
      {cmd::kLineCheck, &CPQV120View::OnLineCheck},
  };
  for (const Handler& handler : kHandlers) {
    if (handler.id == id) {
      (this->*handler.run)();
      return true;
    }
  }
  for (const Instrument& instrument : Instruments()) {
    if (instrument.download.id != id) continue;
    Download(instrument.mode);
    return true;
  }
  for (const UploadKind& kind : UploadKinds()) {
    if (kind.command.id != id) continue;
    Upload(kind.build);
    return true;
  }
  for (const DataKind& kind : DataKinds()) {
    if (kind.command.id != id || !kind.convert) continue;
    Convert(kind.convert);
    return true;
  }
  return false;
}

void CPQV120View::SetArchiving(bool on) {
  archiving_ = on;
  SaveArchiving(on);
}

void CPQV120View::OnEditUndo() {
  if (!isReadOnly()) undo();
}

void CPQV120View::OnCommSettings() { EditCommSettings(Settings()); }

void CPQV120View::EditCommSettings(CommSettings settings) {
  // The new values apply to transfers started afterwards. They are stored at
  // once (and again at exit), so that pqv120-cli sees them while the window is
  // open and a crash does not lose them.
  if (!dialogs_.RunCommSettings(window(), &settings)) return;
  SetSettings(settings);
  SaveCommSettings(settings);
}

void CPQV120View::OnPortMapping() { dialogs_.RunPortMapping(window()); }

void CPQV120View::OfferPortMapping(const std::string& com_name, const std::string& device,
                                   const std::string& shown_as) {
  const MessageBoxRequest question{QString::fromUtf8(text::kNoticeCaption),
                                   QString::fromStdString("要让" + com_name + "从现在起打开 " + shown_as + " 吗?"),
                                   MessageButtons::kYesNo, MessageIcon::kNone,
                                   QString::fromStdString("映射保存在 " + PortMappingPath() +
                                                          ", 可在“通讯”菜单中的“串口映射”里更改。")};
  if (dialogs_.ShowMessage(this, question) != MessageAnswer::kYes) return;
  const int index = ComPortIndex(com_name);
  PortMapping mapping;
  std::string reason;
  bool saved = index >= 0 && LoadPortMapping(PortMappingPath(), &mapping, &reason);
  if (saved) {
    mapping[index] = device;
    saved = SavePortMapping(PortMappingPath(), mapping, &reason);
  }
  if (!saved) ShowNotice("无法保存串口映射。", QString::fromStdString(reason));
}

void CPQV120View::OnLineCheck() {
  CommSettings suggested;
  if (dialogs_.RunLineCheck(window(), Settings(), &suggested)) EditCommSettings(suggested);
}

bool CPQV120View::ConfirmUnsavedText() {
  if (!document_.IsModified()) return true;
  MessageBoxRequest question{QString::fromUtf8(text::kNoticeCaption),
                             QString::fromUtf8(text::kUnsavedTextQuestion),
                             MessageButtons::kYesNo, MessageIcon::kNone, {}};
  return dialogs_.ShowMessage(this, question) == MessageAnswer::kYes;
}

void CPQV120View::ShowNotice(const QString& text, const QString& detail) {
  dialogs_.ShowMessage(this, {QString::fromUtf8(text::kNoticeCaption), text,
                              MessageButtons::kOk, MessageIcon::kNone, detail});
}

CommSettings CPQV120View::Settings() const {
  std::lock_guard lock(settings_mutex_);
  return settings_;
}

void CPQV120View::SetSettings(const CommSettings& settings) {
  std::lock_guard lock(settings_mutex_);
  settings_ = settings;
}

std::optional<ProgressReport> CPQV120View::TransferProgress() const {
  const TransferStatus* latest = transfers_.Latest();
  if (latest == nullptr) return std::nullopt;
  return latest->Report(Settings());
}

void CPQV120View::StopTransfers() {
  // Release every thread waiting for this one first, so that none is left
  // waiting while this thread waits for it to end.
  dispatcher_.Close();
  transfers_.StopAll();
}

void CPQV120View::OnFilePrint() {
  if (dialogs_.ChoosePrinter(this, printer_)) print(&printer_);
}

void CPQV120View::OnFilePrintPreview() {
  dialogs_.PreviewPrint(this, printer_, [this](QPrinter* target) { print(target); });
}

void CPQV120View::Convert(Conversion conversion) {
  ConversionResult result = conversion(window_.Text());
  if (!result.ok) {
    ShowNotice(QString::fromStdString(result.message));
    return;
  }
  if (!ReplaceTextWith(result.text)) return;
  // Beside the result: the lines the uploads would read otherwise.
  const std::string warning = result.Warning();
  if (!warning.empty()) ShowNotice(QString::fromStdString(warning));
}

bool CPQV120View::ReplaceTextWith(const std::string& text) {
  if (!ConfirmUnsavedText()) return false;
  window_.Select(0, -1);
  window_.ShowCaret();
  window_.Clear();
  window_.SetText(text);
  // The result is not what the file holds: saving it must not overwrite the
  // data it came from.
  document_.ForgetFile();
  return true;
}

void CPQV120View::Download(std::uint16_t mode) {
  if (!ConfirmUnsavedText()) return;
  transfer_mode_ = mode;
  auto progress = std::make_unique<TransferStatus>();
  ReceiveProgress report = progress->DownloadHook();
  archive::Archive* archive = archiving_ ? &archive_ : nullptr;
  StartTransfer([this, mode, report, archive](CancelToken& cancel) {
    archive::ReceiveArchived(archive, host_, mode, cancel, report);
  }, std::move(progress));
}

void CPQV120View::Upload(UploadBuilder build) {
  if (!ConfirmUnsavedText()) return;
  // A text that cannot go as it stands is refused before the port is opened.
  PreparedUpload prepared = PrepareUpload(build, window_.Text());
  if (!prepared.refusal.empty()) {
    ShowNotice(QString::fromStdString(prepared.refusal));
    return;
  }
  if (!prepared.question.empty()) {
    MessageBoxRequest question{QString::fromUtf8(text::kNoticeCaption),
                               QString::fromStdString(prepared.question),
                               MessageButtons::kYesNoDefaultNo, MessageIcon::kNone, {}};
    if (dialogs_.ShowMessage(this, question) != MessageAnswer::kYes) return;
  }
  UploadJob job = std::move(prepared.job);
  upload_buffer_ = job.buffer;
  header_flag_ = job.header_flag;
  transfer_mode_ = job.mode;
  auto progress = std::make_unique<TransferStatus>(job);
  UploadProgress report = progress->UploadHook();
  // The thread sends its own copy: a later command cannot change a running upload.
  archive::Archive* archive = archiving_ ? &archive_ : nullptr;
  StartTransfer([this, job = std::move(job), report, archive, kind = UploadKindName(build),
                 text = window_.Text()](CancelToken& cancel) {
    archive::SendArchived(archive, host_, job, kind, text, cancel, report);
  }, std::move(progress));
}

void CPQV120View::StartTransfer(TransferThreads::Work work,
                                std::unique_ptr<TransferStatus> progress) {
  // A thread that cannot be started is not reported: the command has no effect.
  // A thread that has ended is joined here on its word, or at the next start.
  // The progress goes with its thread: the hooks in work refer to it.
  const bool started = transfers_.Start(
      std::move(work),
      [this] {
        dispatcher_.Post([this] {
          transfers_.JoinFinished();
          emit transfersChanged();
        });
      },
      std::move(progress));
  if (started) emit transfersChanged();
}

}  // namespace pqv
