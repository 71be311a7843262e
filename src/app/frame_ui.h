// The main frame's user interface apart from the text window: the menu bar, the
// fourteen accelerator keys, the toolbar and the status bar. Every menu item,
// toolbar button and key sends its command identifier through one function.
// A menu item shows the key after its tab only where that key runs it.
// The View items' check marks follow the bars however they are shown or hidden.
// While transfers run, the status bar also shows their progress pane.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

#include <array>
#include <functional>

#include "app/command_table.h"
#include "app/lock_keys.h"

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QStatusBar;
class QToolBar;

namespace pqv {

class TransferProgressPane;

using CommandSender = std::function<void(int command_id)>;

class FrameUi : public QObject {
  Q_OBJECT

 public:
  // Builds everything on frame; send receives the identifier of every command
  // chosen (the frame routes it to the view, the document, itself or the
  // application).
  FrameUi(QMainWindow* frame, CommandSender send);

  // The File menu's recent-file list: the first four paths as entries 57616 to
  // 57619; with none, the grayed placeholder "最近文件".
  void SetRecentFiles(const QStringList& paths);

  // Adds a separator (unless told not to) and an item of the program's own at
  // the end of a menu; string is its prompt, optionally followed by "\n" and a
  // tooltip.
  void AppendMenuItem(Popup popup, int command_id, const QString& menu_text, const QString& string,
                      bool separated = true);

  // Enables or grays a command's menu item and toolbar button; a key bound to a
  // grayed command does nothing.
  void SetCommandEnabled(int command_id, bool enabled);

  // The menu item or toolbar action of a command; nullptr for none.
  QAction* Action(int command_id) const;
  QToolBar* ToolBar() const { return toolbar_; }
  QStatusBar* StatusBar() const { return status_bar_; }
  // What the status bar's message pane shows.
  QString MessageText() const;
  // Puts text into the message pane until the next prompt replaces it.
  void ShowMessage(const QString& text);
  // Puts the idle text "就绪" back.
  void ShowIdle();
  // Beside the message pane, hidden while no transfer runs.
  TransferProgressPane* TransferPane() const { return transfer_pane_; }
  // Lights or grays the three indicators.
  void ShowLockKeys(const LockKeys& keys);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  QAction* MakeAction(int command_id);
  void BuildAccelerators();
  void BuildToolBar();
  void BuildStatusBar();
  void ShowPrompt(const QString& text);
  void ShowIdleWhenMenusClose();
  void UpdateViewChecks();
  void Send(int command_id);

  QMainWindow* frame_;
  CommandSender send_;
  QHash<int, QAction*> actions_;
  QHash<Popup, QMenu*> menus_;
  QMenu* file_menu_ = nullptr;
  QAction* recent_end_ = nullptr;  // the separator after the recent-file list
  QList<QAction*> recent_actions_;
  QToolBar* toolbar_ = nullptr;
  QStatusBar* status_bar_ = nullptr;
  QLabel* message_ = nullptr;
  TransferProgressPane* transfer_pane_ = nullptr;
  std::array<QLabel*, 3> indicators_{};
};

}  // namespace pqv
