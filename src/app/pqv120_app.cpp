/*
 * Starts the program and carries out the commands that belong to no window, passing the file work
 * on to the document. New, Open and the recent files ask SaveModified first and go on only when it
 * returns true. OpenDocumentFile does not ask by itself, so a new caller has to do so before
 * replacing text.
 */
#include "app/pqv120_app.h"

#include <QPrinter>

#include "kinds/command_ids.h"
#include "app/dialogs.h"
#include "app/main_frame.h"
#include "app/shell_texts.h"
#include "app/start_folder.h"

namespace pqv {

CPQV120App::CPQV120App(Dialogs& dialogs)
    : dialogs_(dialogs), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

CPQV120App::~CPQV120App() {
  frame_.reset();  // the view goes first; it stops its transfers
}

bool CPQV120App::InitInstance(const QStringList& arguments) {
  document_ = std::make_unique<CPQV120Doc>(dialogs_, recent_files_);
  frame_ = std::make_unique<CMainFrame>(*this, *document_, dialogs_, *printer_);
  // Both branches write into the view, which the document uses without a null check, so the frame
  // is built before them. A file that is too large ends start-up too, since only kOpened passes.
  if (arguments.isEmpty()) {
    document_->OnNewDocument();
  } else if (OpenDocumentFile(arguments.first()) != CPQV120Doc::OpenResult::kOpened) {
    return false;
  }
  frame_->show();
  frame_->repaint();
  return true;
}

bool CPQV120App::OnCommand(int id) {
  if (id >= cmd::kFileMru1 && id <= cmd::kFileMru4) {
    OnFileMruFile(id - cmd::kFileMru1);
    return true;
  }
  switch (id) {
    case cmd::kFileNew:
      OnFileNew();
      return true;
    case cmd::kFileOpen:
      OnFileOpen();
      return true;
    case cmd::kFilePageSetup:
      OnFilePrintSetup();
      return true;
    case cmd::kAppExit:
      OnAppExit();
      return true;
    case cmd::kAppAbout:
      OnAppAbout();
      return true;
    default:
      return false;
  }
}

void CPQV120App::OnFileNew() {
  if (document_->SaveModified()) document_->OnNewDocument();
}

void CPQV120App::OnFileOpen() {
  if (!document_->SaveModified()) return;
  QString path = dialogs_.ChooseFileToOpen(frame_.get(), StartFolder(document_->PathName(), document_->LastFolder()),
                                           QString::fromUtf8(text::kFileFilter));
  // An empty path leaves the document as it is. The result can be ignored because the document has
  // already shown the message for a failure.
  if (!path.isEmpty()) OpenDocumentFile(path);
}

void CPQV120App::OnFileMruFile(int index) {
  QStringList files = recent_files_.Files();
  if (index < 0 || index >= files.size()) return;
  QString path = files.at(index);
  // Saving can add to the recent files and shift their order, so the path was taken from the index
  // before this question.
  if (!document_->SaveModified()) return;
  // An entry whose file can no longer be read leaves the list.
  if (OpenDocumentFile(path) == CPQV120Doc::OpenResult::kFailed) recent_files_.Remove(path);
}

void CPQV120App::OnFilePrintSetup() { dialogs_.SetUpPrinter(frame_.get(), *printer_); }

void CPQV120App::OnAppExit() { frame_->close(); }

void CPQV120App::OnAppAbout() {
  if (about_box_) about_box_(frame_.get());
}

CPQV120Doc::OpenResult CPQV120App::OpenDocumentFile(const QString& path) {
  return document_->OnOpenDocument(path);
}

}  // namespace pqv
