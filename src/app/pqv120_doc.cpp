/*
 * Keeps the file name, the title and the modified flag in step with text that lives in the view.
 * Opening and saving both end in TakeFile, which runs only after the read or write has succeeded,
 * so a failed save leaves the old name and flag in place. A view must be attached before text is
 * read or replaced, because those paths use view_ unchecked.
 */
#include "app/pqv120_doc.h"

#include <QDir>
#include <QFileInfo>

#include "kinds/command_ids.h"
#include "app/dialogs.h"
#include "app/document_file.h"
#include "app/pqv120_view.h"
#include "app/recent_file_list.h"
#include "app/shell_texts.h"
#include "app/start_folder.h"

namespace pqv {
namespace {

MessageBoxRequest FrameworkMessage(const QString& text, const QString& detail = {}) {
  return {QString::fromUtf8(text::kAppTitle), text, MessageButtons::kOk,
          MessageIcon::kExclamation, detail};
}

}  // namespace

CPQV120Doc::CPQV120Doc(Dialogs& dialogs, RecentFileList& recent_files)
    : dialogs_(dialogs), recent_files_(recent_files), title_(QString::fromUtf8(text::kUntitled)) {}

bool CPQV120Doc::OnCommand(int id) {
  switch (id) {
    case cmd::kFileSave:
      OnFileSave();
      return true;
    case cmd::kFileSaveAs:
      OnFileSaveAs();
      return true;
    default:
      return false;
  }
}

void CPQV120Doc::OnNewDocument() {
  view_->Window().SetText(std::string());
  path_.clear();
  title_ = QString::fromUtf8(text::kUntitled);
  // Cleared after SetText, because the view's contentChanged handler sets this flag.
  modified_ = false;
  emit titleChanged(title_);
}

CPQV120Doc::OpenResult CPQV120Doc::OnOpenDocument(const QString& path) {
  ReadResult file = ReadDocumentFile(path);
  switch (file.status) {
    case ReadStatus::kFailed:
      dialogs_.ShowMessage(Owner(), FrameworkMessage(
          QString::fromUtf8(text::kCannotOpenFile).arg(QDir::toNativeSeparators(path)), file.reason));
      return OpenResult::kFailed;
    case ReadStatus::kTooLarge:
      dialogs_.ShowMessage(Owner(), FrameworkMessage(QString::fromUtf8(text::kFileTooLarge), file.reason));
      OnNewDocument();
      return OpenResult::kTooLarge;
    case ReadStatus::kRead:
      break;
  }
  view_->Window().SetText(file.bytes);
  TakeFile(path);
  return OpenResult::kOpened;
}

bool CPQV120Doc::OnFileSave() {
  if (path_.isEmpty()) return OnFileSaveAs();
  return SaveTo(path_);
}

bool CPQV120Doc::OnFileSaveAs() {
  QString suggested = path_;
  if (suggested.isEmpty()) {
    suggested = QDir(StartFolder(QString(), LastFolder())).filePath(QString::fromUtf8(text::kUntitledFileName));
  }
  QString path =
      dialogs_.ChooseFileToSave(Owner(), suggested, QString::fromUtf8(text::kFileFilter));
  if (path.isEmpty()) return false;
  return SaveTo(path);
}

bool CPQV120Doc::SaveModified() {
  if (!modified_) return true;
  MessageBoxRequest question = FrameworkMessage(
      QString::fromUtf8(text::kSaveChangesQuestion).arg(title_));
  question.buttons = MessageButtons::kYesNoCancel;
  // A save that fails or is cancelled returns false and so stops the command that asked. After No
  // the flag stays set, so if the user then backs out of the file dialog, the text still counts as
  // modified.
  switch (dialogs_.ShowMessage(Owner(), question)) {
    case MessageAnswer::kYes:
      return OnFileSave();
    case MessageAnswer::kNo:
      return true;
    default:
      return false;
  }
}

void CPQV120Doc::ForgetFile() {
  // A document without a file returns early, so a transfer that changes the text many times
  // announces the untitled state only at its first change. The modified flag is left alone.
  if (path_.isEmpty()) return;
  path_.clear();
  title_ = QString::fromUtf8(text::kUntitled);
  emit titleChanged(title_);
}

QString CPQV120Doc::LastFolder() const {
  const QStringList files = recent_files_.Files();
  // Relies on the list keeping its latest entry first.
  return files.isEmpty() ? QString() : QFileInfo(files.first()).absolutePath();
}

bool CPQV120Doc::SaveTo(const QString& path) {
  QString reason;
  const std::string text = view_->Window().Text();
  const auto size = static_cast<std::int64_t>(text.size());
  // Asked before writing, so any answer but Yes leaves the file on disk, the name and the flag
  // untouched.
  if (TooLargeToReopen(size)) {
    MessageBoxRequest question = FrameworkMessage(
        QString::fromUtf8(text::kTooLargeToReopenQuestion)
            .arg(GroupedDigits(size), GroupedDigits(kMaxOpenBytes)));
    question.buttons = MessageButtons::kYesNo;
    if (dialogs_.ShowMessage(Owner(), question) != MessageAnswer::kYes) return false;
  }
  if (!WriteDocumentFile(path, text, &reason)) {
    dialogs_.ShowMessage(Owner(), FrameworkMessage(
        QString::fromUtf8(text::kCannotSaveFile).arg(QDir::toNativeSeparators(path)), reason));
    return false;
  }
  TakeFile(path);
  return true;
}

void CPQV120Doc::TakeFile(const QString& path) {
  // With /jobs as the working directory, "site.txt" gives the path /jobs/site.txt and the title
  // site.txt. The absolute path keeps later saves on the same file if the working directory
  // changes.
  path_ = QFileInfo(path).absoluteFilePath();
  title_ = QFileInfo(path).fileName();
  modified_ = false;
  recent_files_.Add(path_);
  emit titleChanged(title_);
}

// Null until a view is attached; message boxes then have no owner window.
QWidget* CPQV120Doc::Owner() const { return view_ ? view_->window() : nullptr; }

}  // namespace pqv
