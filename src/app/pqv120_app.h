// The application: start-up, and the commands of the framework that belong
// to no window: New, Open, the recent files, printer set-up, Exit, About.
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

#include "app/pqv120_doc.h"
#include "app/recent_file_list.h"

class QPrinter;
class QWidget;

namespace pqv {

class CMainFrame;
class Dialogs;

class CPQV120App : public QObject {
  Q_OBJECT

 public:
  explicit CPQV120App(Dialogs& dialogs);
  ~CPQV120App() override;

  // Builds the document, the main window and the view, opens the file named
  // by the first argument or starts an empty, untitled document, and shows
  // the window. False when the file cannot be opened: start-up fails.
  bool InitInstance(const QStringList& arguments);

  // The application's commands; false for any other.
  bool OnCommand(int id);

  void OnFileNew();
  void OnFileOpen();
  void OnFileMruFile(int index);  // 0 .. 3
  void OnFilePrintSetup();
  void OnAppExit();
  void OnAppAbout();

  CPQV120Doc::OpenResult OpenDocumentFile(const QString& path);
  // What the About command shows (owned by the main window while it runs).
  void SetAboutBox(std::function<void(QWidget* owner)> show) { about_box_ = std::move(show); }

  CMainFrame* MainFrame() const { return frame_.get(); }
  CPQV120Doc* Document() const { return document_.get(); }
  RecentFileList& RecentFiles() { return recent_files_; }
  QPrinter& Printer() { return *printer_; }

 private:
  Dialogs& dialogs_;
  std::unique_ptr<QPrinter> printer_;
  RecentFileList recent_files_;
  std::unique_ptr<CPQV120Doc> document_;
  std::unique_ptr<CMainFrame> frame_;
  std::function<void(QWidget*)> about_box_;
};

}  // namespace pqv
