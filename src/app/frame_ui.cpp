/*
 * Builds the main window's menus, toolbar, status bar and shortcut keys from tables, and turns a
 * click or key into a command number handed to one callback, send_. A command on the toolbar uses
 * the same QAction as its menu item, kept in actions_, so enabling it reaches both. The menus must
 * be built first, since the toolbar takes its actions from that map. Prompts reach the message
 * label in two ways: the menus' hovered signal, and status tips caught by the event filter.
 */
#include "app/frame_ui.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusTipEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <utility>

#include "app/app_icons.h"
#include "kinds/command_ids.h"
#include "app/command_table.h"
#include "app/transfer_progress_pane.h"

namespace pqv {
namespace {

const QString kIdleText = QStringLiteral("就绪");
constexpr int kRecentFileCount = 4;
constexpr int kLockKeyPollMilliseconds = 250;
// The order is that of states in ShowLockKeys and of indicators_; all three are read with one
// index.
constexpr const char* kLockKeyNames[] = {"大写", "数字", "滚动"};
constexpr const char* kLockKeyUnknownTip = "系统没有告知此键的状态";
// The widest a recent-file entry grows before its path is shortened in the middle.
constexpr int kRecentFileWidth = 400;

// A command may have several rows, as kEditUndo has. KeyRuns reads the same rows, so they also
// decide which keys the menus show.
struct Accelerator {
  QKeyCombination key;
  int command_id;
};

// Exactly these keys run commands.
const Accelerator kAccelerators[] = {
    {Qt::CTRL | Qt::Key_N, cmd::kFileNew},
    {Qt::CTRL | Qt::Key_O, cmd::kFileOpen},
    {Qt::CTRL | Qt::Key_S, cmd::kFileSave},
    {Qt::CTRL | Qt::Key_P, cmd::kFilePrint},
    {Qt::CTRL | Qt::Key_Z, cmd::kEditUndo},
    {Qt::CTRL | Qt::Key_X, cmd::kEditCut},
    {Qt::CTRL | Qt::Key_C, cmd::kEditCopy},
    {Qt::CTRL | Qt::Key_V, cmd::kEditPaste},
    {Qt::ALT | Qt::Key_Backspace, cmd::kEditUndo},
    {Qt::SHIFT | Qt::Key_Delete, cmd::kEditCut},
    {Qt::CTRL | Qt::Key_Insert, cmd::kEditCopy},
    {Qt::SHIFT | Qt::Key_Insert, cmd::kEditPaste},
    {QKeyCombination(Qt::Key_F6), cmd::kNextPane},
    {Qt::SHIFT | Qt::Key_F6, cmd::kPrevPane},
};

// The toolbar, in order; 0 is a separator.
constexpr int kToolBar[] = {cmd::kFileNew,   cmd::kFileOpen, cmd::kFileSave,  0,
                            cmd::kEditCut,   cmd::kEditCopy, cmd::kEditPaste, 0,
                            cmd::kFilePrint, 0,              cmd::kAppAbout};

constexpr Popup kPopups[] = {Popup::kFile,       Popup::kEdit, Popup::kCommunication,
                             Popup::kConversion, Popup::kView, Popup::kHelp};

// A command's string is its prompt, then optionally "\n" and its tooltip.
QString StringPart(int command_id, int part) {
  // An unknown command or a missing part gives an empty text. "Save the file\nSave" gives "Save
  // the file" for part 0 and "Save" for part 1.
  const CommandEntry* entry = FindCommand(command_id);
  return entry ? QString::fromUtf8(entry->string).section(u'\n', part, part) : QString();
}
QString Prompt(int command_id) { return StringPart(command_id, 0); }
QString ToolTip(int command_id) { return StringPart(command_id, 1); }

bool KeyRuns(const QKeySequence& key, int command_id) {
  return key.count() == 1 &&
         std::any_of(std::begin(kAccelerators), std::end(kAccelerators), [&](const Accelerator& a) {
           return a.key == key[0] && a.command_id == command_id;
         });
}

// A menu text as shown: the key after its tab only where that key runs the
// item; a key that runs another command, or none, would mislead.
QString ShownMenuText(const QString& menu_text, int command_id) {
  const qsizetype tab = menu_text.indexOf(u'\t');
  if (tab < 0) return menu_text;
  const QKeySequence key(menu_text.mid(tab + 1), QKeySequence::PortableText);
  // For kEditUndo, a text ending in a tab and Ctrl+Z stays whole, while one ending in a tab and
  // Ctrl+Y is cut before the tab.
  return KeyRuns(key, command_id) ? menu_text : menu_text.left(tab);
}

}  // namespace

FrameUi::FrameUi(QMainWindow* frame, CommandSender send)
    : QObject(frame), frame_(frame), send_(std::move(send)) {
  BuildMenus();
  BuildAccelerators();
  BuildToolBar();
  BuildStatusBar();
  // The frame offers no menu of its own for showing and hiding its bars.
  frame_->setContextMenuPolicy(Qt::NoContextMenu);
}

void FrameUi::BuildMenus() {
  QMenuBar* bar = frame_->menuBar();
  for (Popup popup : kPopups) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(PopupTitle(popup)));
    menus_[popup] = menu;
    bool in_recent_list = false;
    for (const CommandEntry& entry : CommandTable()) {
      if (entry.popup != popup) continue;
      if (entry.id == 0) {
        QAction* separator = menu->addSeparator();
        if (in_recent_list) recent_end_ = separator;
        in_recent_list = false;
      } else if (entry.id == cmd::kFileMru1) {
        file_menu_ = menu;  // the list goes in before the separator that follows
        in_recent_list = true;
      } else {
        menu->addAction(MakeAction(entry.id));
      }
    }
    // The highlighted item's prompt, also when it is empty; idle once the menus close.
    connect(menu, &QMenu::hovered, this,
            [this](QAction* action) { ShowPrompt(action->statusTip()); });
    connect(menu, &QMenu::aboutToHide, this, &FrameUi::ShowIdleWhenMenusClose);
    if (popup == Popup::kView) connect(menu, &QMenu::aboutToShow, this, &FrameUi::UpdateViewChecks);
  }
  // Needs file_menu_ and recent_end_ from the loop above; the empty list puts in the disabled
  // placeholder.
  SetRecentFiles({});

  for (int bar_command : {cmd::kViewToolbar, cmd::kViewStatusBar}) {
    actions_[bar_command]->setCheckable(true);
    actions_[bar_command]->setChecked(true);
  }
}

// command_id must be in the command table, as entry is used without a test; BuildMenus passes ids
// taken from it.
QAction* FrameUi::MakeAction(int command_id) {
  const CommandEntry* entry = FindCommand(command_id);
  auto* action = new QAction(ShownMenuText(QString::fromUtf8(entry->menu_text), command_id), frame_);
  action->setData(command_id);
  action->setStatusTip(Prompt(command_id));
  action->setToolTip(ToolTip(command_id));
  action->setMenuRole(QAction::NoRole);
  // BuildToolBar later sets an icon on some of these same actions; without this it would show in
  // the menu too.
  action->setIconVisibleInMenu(false);
  connect(action, &QAction::triggered, this, [this, command_id] { Send(command_id); });
  actions_[command_id] = action;
  return action;
}

// Adds an item at the end of a menu from the caller's texts instead of the table. The new action
// takes over command_id in actions_, so SetCommandEnabled and the shortcuts follow it from then
// on.
void FrameUi::AppendMenuItem(Popup popup, int command_id, const QString& menu_text,
                             const QString& string, bool separated) {
  QMenu* menu = menus_.value(popup);
  if (!menu) return;
  if (separated) menu->addSeparator();
  auto* action = new QAction(ShownMenuText(menu_text, command_id), frame_);
  action->setData(command_id);
  action->setStatusTip(string.section(u'\n', 0, 0));
  action->setToolTip(string.section(u'\n', 1));
  action->setMenuRole(QAction::NoRole);
  connect(action, &QAction::triggered, this, [this, command_id] { Send(command_id); });
  actions_[command_id] = action;
  menu->addAction(action);
}

// Rebuilds the list each time: deleting the old actions also takes them out of the menu, then at
// most four new ones get the ids from kFileMru1 upwards. They start enabled, whatever
// SetCommandEnabled did to the old ones.
void FrameUi::SetRecentFiles(const QStringList& paths) {
  for (QAction* action : std::as_const(recent_actions_)) {
    actions_.remove(action->data().toInt());
    delete action;
  }
  recent_actions_.clear();

  if (paths.isEmpty()) {
    // The placeholder stays out of actions_, so Action(kFileMru1) is null while the list is empty.
    auto* placeholder = new QAction(QStringLiteral("最近文件"), frame_);
    placeholder->setData(cmd::kFileMru1);
    placeholder->setStatusTip(Prompt(cmd::kFileMru1));
    placeholder->setEnabled(false);
    recent_actions_.append(placeholder);
  }
  QFontMetrics metrics(file_menu_->font());
  for (int i = 0; i < paths.size() && i < kRecentFileCount; ++i) {
    const int command_id = cmd::kFileMru1 + i;
    QString shown = metrics.elidedText(QDir::toNativeSeparators(paths[i]), Qt::ElideMiddle,
                                       kRecentFileWidth);
    // Doubled so that Qt shows the character instead of taking it as a mnemonic mark, and done
    // after the shortening, which could otherwise split a pair. A first path of A&B.txt becomes
    // "&1 A&&B.txt".
    shown.replace(u'&', QStringLiteral("&&"));
    // The path is filled in last, so a %1 inside it is left alone.
    auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), frame_);
    action->setData(command_id);
    action->setStatusTip(Prompt(cmd::kFileMru1));
    action->setMenuRole(QAction::NoRole);
    connect(action, &QAction::triggered, this, [this, command_id] { Send(command_id); });
    actions_[command_id] = action;
    recent_actions_.append(action);
  }
  file_menu_->insertActions(recent_end_, recent_actions_);
}

void FrameUi::BuildAccelerators() {
  for (const Accelerator& accelerator : kAccelerators) {
    auto* shortcut = new QShortcut(QKeySequence(accelerator.key), frame_);
    shortcut->setContext(Qt::WindowShortcut);
    const int command_id = accelerator.command_id;
    connect(shortcut, &QShortcut::activated, this, [this, command_id] {
      // A QShortcut fires whatever the state of the QAction, so the state is tested here. Looking
      // the action up at each press finds one added or replaced later; a command without an action
      // is sent.
      QAction* action = Action(command_id);
      if (action == nullptr || action->isEnabled()) Send(command_id);
    });
  }
}

void FrameUi::BuildToolBar() {
  toolbar_ = new QToolBar(QStringLiteral("工具栏"), frame_);
  toolbar_->setObjectName(QStringLiteral("toolbar"));
  toolbar_->setIconSize(QSize(16, 15));
  toolbar_->setMovable(true);
  toolbar_->setFloatable(true);
  toolbar_->setAllowedAreas(Qt::AllToolBarAreas);
  toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
  for (int command_id : kToolBar) {
    if (command_id == 0) {
      toolbar_->addSeparator();
      continue;
    }
    // Each id in kToolBar needs an item in a menu: for another, actions_[] would give a null
    // action.
    QAction* action = actions_[command_id];
    action->setIcon(ToolbarIcon(command_id));
    toolbar_->addAction(action);
  }
  frame_->addToolBar(Qt::TopToolBarArea, toolbar_);
  toolbar_->installEventFilter(this);
}

void FrameUi::BuildStatusBar() {
  status_bar_ = new QStatusBar(frame_);
  status_bar_->setSizeGripEnabled(true);
  frame_->setStatusBar(status_bar_);
  // A label is used instead of QStatusBar::showMessage, whose temporary text would hide the
  // widgets added with addWidget, the transfer pane among them.
  message_ = new QLabel(kIdleText, status_bar_);
  status_bar_->addWidget(message_, 1);
  transfer_pane_ = new TransferProgressPane(status_bar_);
  status_bar_->addWidget(transfer_pane_);
  transfer_pane_->hide();

  for (std::size_t i = 0; i < indicators_.size(); ++i) {
    const QString name = QString::fromUtf8(kLockKeyNames[i]);
    auto* indicator = new QLabel(status_bar_);
    indicator->setAlignment(Qt::AlignCenter);
    indicator->setMinimumWidth(indicator->fontMetrics().horizontalAdvance(name) + 8);
    status_bar_->addPermanentWidget(indicator);
    indicators_[i] = indicator;
  }
  ShowLockKeys(QueryLockKeys());
  auto* poll = new QTimer(this);
  connect(poll, &QTimer::timeout, this, [this] { ShowLockKeys(QueryLockKeys()); });
  poll->start(kLockKeyPollMilliseconds);
  status_bar_->installEventFilter(this);
  // Prompts of toolbar buttons and menu items arrive at the frame as status tips.
  frame_->installEventFilter(this);
}

void FrameUi::ShowLockKeys(const LockKeys& keys) {
  const std::optional<bool> states[] = {keys.caps, keys.num, keys.scroll};
  for (std::size_t i = 0; i < indicators_.size(); ++i) {
    QLabel* indicator = indicators_[i];
    // Lit when on, gray when off; blank while the platform has not told.
    indicator->setText(states[i] ? QString::fromUtf8(kLockKeyNames[i]) : QString());
    // No value reads as off here, so an unknown key is disabled as well; the blank text and the
    // tooltip tell it from one that is off.
    indicator->setEnabled(states[i].value_or(false));
    indicator->setToolTip(states[i] ? QString() : QString::fromUtf8(kLockKeyUnknownTip));
  }
}

QString FrameUi::MessageText() const { return message_->text(); }

void FrameUi::ShowMessage(const QString& text) { ShowPrompt(text); }

void FrameUi::ShowIdle() { ShowPrompt(kIdleText); }

void FrameUi::ShowPrompt(const QString& text) { message_->setText(text); }

void FrameUi::ShowIdleWhenMenusClose() {
  // The menu being closed is still the active popup here.
  QTimer::singleShot(0, this, [this] {
    // Moving from one menu to the next keeps the prompt, because by the time this runs the next
    // menu is the active popup.
    if (QApplication::activePopupWidget() == nullptr) ShowPrompt(kIdleText);
  });
}

void FrameUi::UpdateViewChecks() {
  // isHidden tells whether the bar itself was hidden; isVisible would also be false while the
  // frame is not shown. setChecked does not emit triggered, so no command goes out.
  actions_[cmd::kViewToolbar]->setChecked(!toolbar_->isHidden());
  actions_[cmd::kViewStatusBar]->setChecked(!status_bar_->isHidden());
}

void FrameUi::SetCommandEnabled(int command_id, bool enabled) {
  // Ids without an action are ignored. Menu item, toolbar button and shortcut follow together.
  if (QAction* action = Action(command_id)) action->setEnabled(enabled);
}

QAction* FrameUi::Action(int command_id) const { return actions_.value(command_id, nullptr); }

bool FrameUi::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::StatusTip:
      if (watched == frame_) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        // An empty tip while a menu is open leaves the highlighted item's prompt.
        if (!tip.isEmpty()) {
          ShowPrompt(tip);
        } else if (QApplication::activePopupWidget() == nullptr) {
          ShowPrompt(kIdleText);
        }
        // Stops QMainWindow from putting the tip up through QStatusBar::showMessage, which would
        // cover message_.
        return true;
      }
      break;
    // These come when a bar itself is shown or hidden, even while the frame is not visible.
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
      if (watched == toolbar_ || watched == status_bar_) UpdateViewChecks();
      break;
    default:
      break;
  }
  return false;
}

void FrameUi::Send(int command_id) {
  if (send_) send_(command_id);
}

}  // namespace pqv
