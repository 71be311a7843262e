// The main window. Every menu item, toolbar button and key sends its command
// identifier through SendCommand, which offers it to the view, the document,
// the frame and the application, in that order; the first that handles it
// ends the dispatch.
#pragma once

#include <QMainWindow>

class QPrinter;

namespace pqv {

class CPQV120App;
class FrameUi;
class ArchiveCommands;
class TransformCommands;
class PointsCommands;
class CPQV120Doc;
class CPQV120View;
class Dialogs;
class RecentFileList;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  CMainFrame(CPQV120App& app, CPQV120Doc& document, Dialogs& dialogs, QPrinter& printer);
  ~CMainFrame() override;

  // False when no one handles the command.
  bool SendCommand(int id);
  // The frame's own commands: the toolbar and status bar switches and the
  // pane keys (a single pane: they change nothing).
  bool OnCommand(int id);

  CPQV120View& View() { return *view_; }
  // The recent files for the File menu; its changed() signal tells when to
  // rebuild the entries, which send 57616 .. 57619.
  RecentFileList& RecentFiles();
  // The menus, keys, toolbar and status bar.
  FrameUi& Ui() { return *ui_; }
  // The plan, the export and the import of the window's points.
  PointsCommands& Points() { return *points_; }
  ArchiveCommands& Archive() { return *archive_; }
  TransformCommands& Transform() { return *transform_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowTitle(const QString& document_title);
  void FollowEditState();
  void FollowTransfers();

  CPQV120App& app_;
  CPQV120Doc& document_;
  Dialogs& dialogs_;
  CPQV120View* view_;  // owned as the central widget
  FrameUi* ui_;        // owned as a child
  QString refusal_shown_;  // the refusal the status bar shows, until the text next changes
  PointsCommands* points_;  // owned as a child
  ArchiveCommands* archive_;  // owned as a child
  TransformCommands* transform_;  // owned as a child
};

}  // namespace pqv
