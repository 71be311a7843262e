/*
 * Drives a FrameUi on a real QMainWindow and checks what it shows and sends. The fixture's sender
 * appends each command identifier to sent_; a test clears sent_, triggers an action, key or
 * button, and compares the whole vector, so a command sent twice fails as surely as one not sent.
 * Tests that press keys or open menus call ShowActive first, because shortcuts run only in an
 * active window. The menu test takes its expectations from CommandTable(), while keys, toolbar
 * entries and status texts are written out as literals.
 */
#include "app/frame_ui.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <vector>

#include "app/command_table.h"
#include "kinds/command_ids.h"

namespace pqv {
namespace {

// A frame with the user interface on it and a focused widget in the middle
// that binds no key itself; the commands sent are recorded.
class FrameUiTest : public testing::Test {
 protected:
  FrameUiTest() : ui_(&frame_, [this](int id) { sent_.push_back(id); }) {
    central_ = new QWidget(&frame_);
    central_->setFocusPolicy(Qt::StrongFocus);
    frame_.setCentralWidget(central_);
  }

  void ShowActive() {
    frame_.show();
    frame_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame_));
    central_->setFocus();
  }

  // keyClick delivers the press and the release before it returns, so sent_ already holds whatever
  // the key caused. An empty result means that no command ran. Clearing first keeps the commands
  // of an earlier step out of the result.
  std::vector<int> Press(QKeyCombination key) {
    sent_.clear();
    QTest::keyClick(central_, key.key(), key.keyboardModifiers());
    return sent_;
  }

  // The order of these members matters: ui_ is built on frame_ and its sender writes to sent_, so
  // both must be declared before it. They are then constructed earlier and destroyed later than
  // ui_.
  QMainWindow frame_;
  std::vector<int> sent_;
  FrameUi ui_;
  QWidget* central_;
};

// The menus as the command table gives them, popup by popup (its order is
// held by command_table_test.cpp). An item's key after its tab shows only
// where the key runs it (EveryKeyShownRunsItsItem).
TEST_F(FrameUiTest, MenusHaveTheItemsOfTheCommandTable) {
  constexpr Popup kMenuBar[] = {Popup::kFile,       Popup::kEdit, Popup::kCommunication,
                                Popup::kConversion, Popup::kView, Popup::kHelp};
  QList<QAction*> popups = frame_.menuBar()->actions();
  ASSERT_EQ(popups.size(), std::size(kMenuBar));
  for (std::size_t m = 0; m < std::size(kMenuBar); ++m) {
    SCOPED_TRACE(PopupTitle(kMenuBar[m]));
    EXPECT_EQ(popups[m]->text(), PopupTitle(kMenuBar[m]));
    std::vector<const CommandEntry*> items;
    for (const CommandEntry& entry : CommandTable()) {
      if (entry.popup == kMenuBar[m]) items.push_back(&entry);
    }
    QList<QAction*> actions = popups[m]->menu()->actions();
    ASSERT_EQ(static_cast<std::size_t>(actions.size()), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      const CommandEntry& item = *items[i];
      QAction* action = actions[i];
      SCOPED_TRACE(item.menu_text);
      EXPECT_EQ(action->isSeparator(), item.id == 0);
      if (item.id == 0) continue;
      // Compares the text before the tab only, since a key that would not run the item is left off
      // the menu although the table still lists it.
      EXPECT_EQ(action->text().section(u'\t', 0, 0), QString::fromUtf8(item.menu_text).section(u'\t', 0, 0));
      EXPECT_TRUE(action->shortcut().isEmpty());  // the text after the tab is a label only
      const QString string = QString::fromUtf8(item.string);
      // The table string is split at its first newline: "A\nB" gives the status tip A and the
      // tooltip B. Without a newline the tooltip is not checked, as Qt then derives one from the
      // item's text.
      EXPECT_EQ(action->statusTip(), string.section(u'\n', 0, 0));
      if (string.contains(u'\n')) {
        EXPECT_EQ(action->toolTip(), string.section(u'\n', 1));
      }

      sent_.clear();
      action->trigger();
      // The recent-file placeholder is grayed and sends nothing.
      EXPECT_EQ(sent_, item.id == cmd::kFileMru1 ? std::vector<int>{} : std::vector<int>{item.id});
    }
  }
}

TEST_F(FrameUiTest, EveryKeyShownRunsItsItem) {
  // Ctrl+N already runs command 57600, so this item must lose its label. The next one names a key
  // that does run its command, and must keep it.
  ui_.AppendMenuItem(Popup::kView, 40001, "其他(&O)\tCtrl+N", "其他");
  ui_.AppendMenuItem(Popup::kEdit, cmd::kEditPaste, "粘贴(&P)\tShift+Ins", "粘贴", false);
  ShowActive();
  int shown = 0;
  for (QAction* popup : frame_.menuBar()->actions()) {
    for (QAction* action : popup->menu()->actions()) {
      const qsizetype tab = action->text().indexOf(u'\t');
      if (action->isSeparator() || tab < 0) continue;
      ++shown;
      // The label is parsed back into a key, so what is pressed is exactly what the user reads in
      // the menu.
      const QKeySequence key(action->text().mid(tab + 1), QKeySequence::PortableText);
      SCOPED_TRACE(action->text().toStdString());
      ASSERT_EQ(key.count(), 1);
      EXPECT_EQ(Press(key[0]), std::vector<int>{action->data().toInt()});
    }
  }
  EXPECT_EQ(shown, 9);  // the eight of File and Edit, and the Shift+Ins added
  EXPECT_EQ(ui_.Action(40001)->text(), "其他(&O)");
  // The command now has two items in the Edit menu, and Action() gives the one added last.
  EXPECT_EQ(ui_.Action(cmd::kEditPaste)->text(), "粘贴(&P)\tShift+Ins");
}

TEST_F(FrameUiTest, RecentFilesReplaceThePlaceholderUpToFour) {
  // Five paths go in and the fifth must be dropped. The File menu then has 15 entries: eight
  // commands or separators, a separator at 8, the files at 9 to 12, a separator at 13 and the last
  // item at 14.
  ui_.SetRecentFiles({"/data/a.txt", "/data/R&D.txt", "/c.txt", "/d.txt", "/e.txt"});
  QList<QAction*> file = frame_.menuBar()->actions()[0]->menu()->actions();
  ASSERT_EQ(file.size(), 15);
  EXPECT_TRUE(file[8]->isSeparator());
  EXPECT_TRUE(file[13]->isSeparator());
  EXPECT_EQ(file[14]->data().toInt(), 57665);
  // The ampersand of the file name is doubled, or the menu would take it as the mark of a mnemonic
  // and not show it.
  const QString expected_text[] = {"&1 " + QDir::toNativeSeparators("/data/a.txt"),
                                   "&2 " + QDir::toNativeSeparators("/data/R&&D.txt"),
                                   "&3 " + QDir::toNativeSeparators("/c.txt"),
                                   "&4 " + QDir::toNativeSeparators("/d.txt")};
  for (int i = 0; i < 4; ++i) {
    QAction* entry = file[9 + i];
    EXPECT_EQ(entry->text(), expected_text[i]);
    EXPECT_EQ(entry->statusTip(), "打开该文档");
    sent_.clear();
    entry->trigger();
    EXPECT_EQ(sent_, std::vector<int>{57616 + i});
  }

  ui_.SetRecentFiles({});
  file = frame_.menuBar()->actions()[0]->menu()->actions();
  // Four file entries give way to one placeholder, so 15 entries become 12.
  ASSERT_EQ(file.size(), 12);
  EXPECT_EQ(file[9]->text(), "最近文件");
  EXPECT_FALSE(file[9]->isEnabled());
  // The identifiers of removed entries must be forgotten too, or Action() would hand out an action
  // that is no longer in the menu.
  EXPECT_EQ(ui_.Action(57617), nullptr);
}

TEST_F(FrameUiTest, ExactlyTheFourteenKeysRunCommands) {
  struct Key {
    QKeyCombination key;
    int id;
  };
  const Key bound[] = {
      {Qt::CTRL | Qt::Key_N, 57600},      {Qt::CTRL | Qt::Key_O, 57601},
      {Qt::CTRL | Qt::Key_S, 57603},      {Qt::CTRL | Qt::Key_P, 57607},
      {Qt::CTRL | Qt::Key_Z, 57643},      {Qt::CTRL | Qt::Key_X, 57635},
      {Qt::CTRL | Qt::Key_C, 57634},      {Qt::CTRL | Qt::Key_V, 57637},
      {Qt::ALT | Qt::Key_Backspace, 57643}, {Qt::SHIFT | Qt::Key_Delete, 57635},
      {Qt::CTRL | Qt::Key_Insert, 57634}, {Qt::SHIFT | Qt::Key_Insert, 57637},
      {QKeyCombination(Qt::Key_F6), 57680}, {Qt::SHIFT | Qt::Key_F6, 57681},
  };
  // The count rules out a further shortcut that the loop below would not notice, since the loop
  // presses just the keys it knows.
  EXPECT_EQ(frame_.findChildren<QShortcut*>().size(), std::size(bound));
  ShowActive();
  for (const Key& key : bound) {
    SCOPED_TRACE(QKeySequence(key.key).toString().toStdString());
    EXPECT_EQ(Press(key.key), std::vector<int>{key.id});
  }
}

// The keys that the menu texts show for the program's own commands run nothing.
TEST_F(FrameUiTest, LabelKeysOfTheMenusRunNothing) {
  ShowActive();
  const QKeyCombination unbound[] = {
      Qt::CTRL | Qt::Key_T, Qt::CTRL | Qt::Key_M, Qt::CTRL | Qt::Key_Y,
      Qt::CTRL | Qt::Key_Q, Qt::CTRL | Qt::Key_K, Qt::CTRL | Qt::Key_A,
  };
  for (QKeyCombination key : unbound) {
    SCOPED_TRACE(QKeySequence(key).toString().toStdString());
    EXPECT_EQ(Press(key), std::vector<int>{});
  }
}

TEST_F(FrameUiTest, AKeyOfAGrayedCommandDoesNothing) {
  ShowActive();
  ui_.SetCommandEnabled(57634, false);
  EXPECT_FALSE(ui_.Action(57634)->isEnabled());
  // Copy has two keys, and graying the command must silence both. Enabling it again must bring the
  // key back.
  EXPECT_EQ(Press(Qt::CTRL | Qt::Key_C), std::vector<int>{});
  EXPECT_EQ(Press(Qt::CTRL | Qt::Key_Insert), std::vector<int>{});
  ui_.SetCommandEnabled(57634, true);
  EXPECT_EQ(Press(Qt::CTRL | Qt::Key_C), std::vector<int>{57634});
}

TEST_F(FrameUiTest, ToolBarHasElevenEntriesInOrder) {
  struct Entry {
    int id;  // 0: separator
    const char* tooltip;
    const char* prompt;
  };
  const Entry expected[] = {
      {57600, "新建", "建立新文档"},
      {57601, "打开", "打开一个现有文档"},
      {57603, "保存", "保存活动文档"},
      {0, "", ""},
      {57635, "剪切", "剪切被选对象并将其置于剪贴板上"},
      {57634, "复制", "复制被选对象并将其置于剪贴板上"},
      {57637, "粘贴", "插入剪贴板内容"},
      {0, "", ""},
      {57607, "打印", "打印活动文档"},
      {0, "", ""},
      {57664, "关于", "显示程序信息，版本号和版权"},
  };
  QToolBar* bar = ui_.ToolBar();
  QList<QAction*> actions = bar->actions();
  ASSERT_EQ(static_cast<std::size_t>(actions.size()), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(actions[i]->isSeparator(), expected[i].id == 0);
    if (expected[i].id == 0) continue;
    EXPECT_EQ(actions[i]->data().toInt(), expected[i].id);
    EXPECT_EQ(actions[i]->toolTip(), expected[i].tooltip);
    EXPECT_EQ(actions[i]->statusTip(), expected[i].prompt);
    // QIcon does not scale an image up, so a missing or smaller picture would give another size
    // here.
    EXPECT_EQ(actions[i]->icon().pixmap(QSize(16, 15)).size(), QSize(16, 15));
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(actions[i]));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->autoRaise());  // flat
  }
  EXPECT_EQ(bar->iconSize(), QSize(16, 15));
  EXPECT_TRUE(bar->isMovable());
  EXPECT_TRUE(bar->isFloatable());
  EXPECT_EQ(bar->allowedAreas(), Qt::AllToolBarAreas);
  EXPECT_EQ(frame_.toolBarArea(bar), Qt::TopToolBarArea);

  sent_.clear();
  // Index 10 is the last entry, 57664. A click on the button itself shows that the toolbar is
  // wired to the sender, beyond holding the right actions.
  qobject_cast<QToolButton*>(bar->widgetForAction(actions[10]))->click();
  EXPECT_EQ(sent_, std::vector<int>{57664});
}

TEST_F(FrameUiTest, ViewItemsCheckWhileTheirBarIsShown) {
  // A bar counts as visible only inside a shown window, so the frame comes first.
  frame_.show();
  QAction* toolbar_item = ui_.Action(59392);
  QAction* status_item = ui_.Action(59393);
  EXPECT_TRUE(toolbar_item->isChecked());
  EXPECT_TRUE(status_item->isChecked());

  // The bars are switched directly here, not through their menu items, to show that the check
  // marks follow the bar itself.
  ui_.ToolBar()->hide();
  EXPECT_FALSE(toolbar_item->isChecked());
  ui_.StatusBar()->hide();
  EXPECT_FALSE(status_item->isChecked());
  ui_.ToolBar()->show();
  EXPECT_TRUE(toolbar_item->isChecked());
  ui_.StatusBar()->show();
  EXPECT_TRUE(status_item->isChecked());

  // Choosing the item sends its command to the frame, which switches the bar.
  sent_.clear();
  // The sender of this fixture only records, so the bar stays as it is; what counts is that the
  // command is sent exactly once.
  toolbar_item->trigger();
  EXPECT_EQ(sent_, std::vector<int>{59392});
}

TEST_F(FrameUiTest, StatusBarShowsReadyOrThePromptOfTheHighlightedItem) {
  ShowActive();
  EXPECT_EQ(ui_.MessageText(), "就绪");

  QMenu* convert = frame_.menuBar()->actions()[3]->menu();
  frame_.menuBar()->setActiveAction(frame_.menuBar()->actions()[3]);
  ASSERT_TRUE(convert->isVisible());
  // Highlighting an item makes Qt send its status tip to the frame, which is how the prompt
  // reaches the message pane.
  convert->setActiveAction(convert->actions()[0]);
  EXPECT_EQ(ui_.MessageText(), "将当前TQX100数据转换成ORTIQ坐标格式");
  // An item without a prompt empties the pane; the idle text must not appear while the menu is
  // still open.
  convert->setActiveAction(convert->actions()[2]);  // 32788 has no prompt
  EXPECT_EQ(ui_.MessageText(), "");
  convert->close();
  // The idle text may return only after the event loop has run, so this polls instead of comparing
  // at once.
  QTRY_COMPARE(ui_.MessageText(), QString("就绪"));

  // A toolbar button under the pointer, then the pointer leaving it.
  QWidget* new_button = ui_.ToolBar()->widgetForAction(ui_.Action(57600));
  // The events are sent by hand, as no real pointer moves in the test. An empty tip stands for the
  // pointer leaving and, with no menu open, must bring the idle text back.
  QStatusTipEvent enter(new_button->statusTip());
  QApplication::sendEvent(new_button, &enter);
  EXPECT_EQ(ui_.MessageText(), "建立新文档");
  QStatusTipEvent leave{QString()};
  QApplication::sendEvent(new_button, &leave);
  EXPECT_EQ(ui_.MessageText(), "就绪");
}

TEST_F(FrameUiTest, StatusBarEndsWithTheThreeLockIndicators) {
  // Only direct children are counted: the message label and the three indicators. Labels nested
  // inside another pane of the bar stay out.
  QList<QLabel*> labels = ui_.StatusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(labels.size(), 4);
  EXPECT_EQ(labels[0]->text(), "就绪");
  ui_.ShowLockKeys({.caps = true, .num = false, .scroll = true});
  EXPECT_EQ(labels[1]->text(), "大写");
  EXPECT_EQ(labels[2]->text(), "数字");
  EXPECT_EQ(labels[3]->text(), "滚动");
  EXPECT_TRUE(labels[1]->isEnabled());
  EXPECT_FALSE(labels[2]->isEnabled());
  EXPECT_TRUE(labels[3]->isEnabled());

  // Where the platform does not tell (Scroll Lock on Wayland, everything
  // headless), the indicator says nothing rather than "off".
  ui_.ShowLockKeys({.caps = false, .num = true, .scroll = std::nullopt});
  // A key that is off keeps its text and is merely grayed, so it can be told from a key whose
  // state is unknown, which shows no text at all.
  EXPECT_EQ(labels[1]->text(), "大写");
  EXPECT_FALSE(labels[1]->isEnabled());
  EXPECT_TRUE(labels[2]->isEnabled());
  EXPECT_EQ(labels[3]->text(), "");
  EXPECT_FALSE(labels[3]->toolTip().isEmpty());
  // The empty indicator still reserves the width of its text, so the bar does not shift when the
  // state becomes known.
  EXPECT_GE(labels[3]->minimumWidth(), labels[3]->fontMetrics().horizontalAdvance("滚动"));
}

}  // namespace
}  // namespace pqv
