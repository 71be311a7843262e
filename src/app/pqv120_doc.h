// The document: the window's text as a file. It holds no text of its own
// (that lives in the view), only the file's name, the title and the modified
// flag: the text has changed since it was last created, opened or saved.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace pqv {

class CPQV120View;
class Dialogs;
class RecentFileList;

class CPQV120Doc : public QObject {
  Q_OBJECT

 public:
  enum class OpenResult { kOpened, kTooLarge, kFailed };

  CPQV120Doc(Dialogs& dialogs, RecentFileList& recent_files);
  void AttachView(CPQV120View* view) { view_ = view; }

  // Save (57603) and Save As (57604); false for any other command.
  bool OnCommand(int id);

  // A new, empty, untitled document with the flag clear.
  void OnNewDocument();
  // Reads the file into the window. A file too large to hold leaves a new,
  // empty, untitled document; a file that cannot be read leaves the text
  // and the title as they were. Each failure has shown its message.
  OpenResult OnOpenDocument(const QString& path);
  // Writes the text to the document's file, asking for a name first when it
  // has none; false when nothing was saved.
  bool OnFileSave();
  bool OnFileSaveAs();

  // Before New, Open and Exit: asks "将改动保存到 %1？" when the text is
  // modified. False means the command must not go on (Cancel, or the save
  // that Yes asked for did not happen).
  bool SaveModified();

  // The text no longer belongs to its file (the program replaced it): the
  // next Save asks for a name, and the title is "无标题" again.
  void ForgetFile();
  // The folder of the file opened or saved last, also in an earlier run;
  // empty when there is none.
  QString LastFolder() const;

  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified = true) { modified_ = modified; }
  QString Title() const { return title_; }
  QString PathName() const { return path_; }

 signals:
  void titleChanged(const QString& title);

 private:
  bool SaveTo(const QString& path);
  void TakeFile(const QString& path);
  QWidget* Owner() const;

  Dialogs& dialogs_;
  RecentFileList& recent_files_;
  CPQV120View* view_ = nullptr;
  QString path_;
  QString title_;
  bool modified_ = false;
};

}  // namespace pqv
