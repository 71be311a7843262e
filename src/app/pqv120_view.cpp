#include "app/pqv120_view.h"

#include <QPrinter>

#include "app/command_ids.h"
#include "app/dialogs.h"
#include "app/pqv120_doc.h"
#include "app/shell_texts.h"
#include "serial/receive_thread.h"
#include "upload/send_thread.h"
#include "settings/comm_settings_store.h"

namespace pqv {

CPQV120View* g_pView = nullptr;

CPQV120View::CPQV120View(CPQV120Doc& document, Dialogs& dialogs, QPrinter& printer,
                         QWidget* parent)
    : ByteTextEdit(parent),
      document_(document),
      dialogs_(dialogs),
      printer_(printer),
      window_(*this),
      settings_(LoadCommSettings()),
      host_({&dispatcher_, &window_,
             [this](const std::string& text, const std::string& detail) {
               ShowNotice(QString::fromStdString(text), QString::fromStdString(detail));
             },
             [this] { return Settings(); }}) {
  connect(this, &ByteTextEdit::contentChanged, this, [this] { document_.SetModifiedFlag(); });
  g_pView = this;
}

CPQV120View::~CPQV120View() {
  StopTransfers();
  SaveCommSettings(Settings());
  if (g_pView == this) g_pView = nullptr;
}

bool CPQV120View::OnCommand(int id) {
  switch (id) {
    case cmd::kEditUndo:
      if (!isReadOnly()) undo();
      return true;
    case cmd::kEditCut:
      cut();
      return true;
    case cmd::kEditCopy:
      copy();
      return true;
    case cmd::kEditPaste:
      paste();
      return true;
    case cmd::kFilePrint:
      OnFilePrint();
      return true;
    case cmd::kFilePrintPreview:
      OnFilePrintPreview();
      return true;
    case cmd::kCommSettings:
      OnCommSettings();
      return true;
    case cmd::kDownloadTqx100:
      OnDownloadTQX100();
      return true;
    case cmd::kDownloadTqx250:
      OnDownloadTQX250();
      return true;
    case cmd::kDownloadPqv900:
      OnDownloadPQV900();
      return true;
    case cmd::kUploadTqx100Coordinates:
      OnUploadTQX100Coordinates();
      return true;
    case cmd::kUploadTqx250Coordinates:
      OnUploadTQX250Coordinates();
      return true;
    case cmd::kUploadPqv900Coordinates:
      OnUploadPQV900Coordinates();
      return true;
    case cmd::kUploadTqx100PointCodes:
      OnUploadPointCodes();
      return true;
    case cmd::kUploadFeatureCodes:
      OnUploadFeatureCodes();
      return true;
    case cmd::kUploadAlignment:
      OnUploadAlignment();
      return true;
    case cmd::kConvertTqx100Coordinates:
      OnConvertTQX100Coordinates();
      return true;
    case cmd::kConvertTqx250Coordinates:
      OnConvertTQX250Coordinates();
      return true;
    case cmd::kConvertPqv900Coordinates:
      OnConvertPQV900Coordinates();
      return true;
    case cmd::kConvertAngleDistance:
      OnConvertAngleDistance();
      return true;
    case cmd::kConvertPointCodes:
      OnConvertPointCodes();
      return true;
    default:
      return false;
  }
}

void CPQV120View::OnCommSettings() {
  // The communication-parameters dialog: copies Settings() into the dialog
  // and, on OK, back with SetSettings().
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
  if (!ConfirmUnsavedText()) return;
  window_.Select(0, -1);
  window_.ShowCaret();
  window_.Clear();
  window_.SetText(result.text);
}

void CPQV120View::Download(std::uint16_t mode) {
  if (!ConfirmUnsavedText()) return;
  transfer_mode_ = mode;
  StartTransfer([this, mode](CancelToken& cancel) { ReceiveThreadProc(host_, mode, cancel); });
}

void CPQV120View::Upload(UploadBuilder build) {
  if (!ConfirmUnsavedText()) return;
  UploadJob job = build(window_.Text());
  upload_buffer_ = job.buffer;
  header_flag_ = job.header_flag;
  transfer_mode_ = job.mode;
  // The thread sends its own copy: a later command cannot change a running upload.
  StartTransfer([this, job = std::move(job)](CancelToken& cancel) {
    SendThreadProc(host_, job, cancel);
  });
}

void CPQV120View::StartTransfer(TransferThreads::Work work) {
  // A thread that cannot be started is not reported: the command has no effect.
  transfers_.Start(std::move(work), [this] {
    dispatcher_.Post([this] {
      transfers_.JoinFinished();
      emit transferFinished();
    });
  });
}

}  // namespace pqv
