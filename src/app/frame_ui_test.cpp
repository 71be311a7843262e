/*
 * Drives a FrameUi built on a plain QMainWindow, with no document, view or application behind it,
 * and checks what the user would see and what gets sent. The sender handed to the constructor only
 * appends identifiers to sent_, so a chosen command has no further effect, and sent_ is cleared
 * before an action whose commands are compared. Tests that press keys or open a menu call
 * ShowActive first, because Qt delivers shortcuts only in an active window. The expected menus and
 * toolbar are written out as literals, so a change to the command table fails here until both
 * agree.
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

#include "app/command_ids.h"

namespace pqv {
namespace {

// A frame with the user interface on it and a focused widget in the middle
// that binds no key itself; the commands sent are recorded.
class FrameUiTest : public testing::Test {
 protected:
  // The callback captures this and appends to sent_, so it relies on sent_ being constructed
  // before ui_.
  FrameUiTest() : ui_(&frame_, [this](int id) { sent_.push_back(id); }) {
    central_ = new QWidget(&frame_);
    central_->setFocusPolicy(Qt::StrongFocus);
    frame_.setCentralWidget(central_);
  }

  // Waits until the window system has really activated the frame, since activateWindow only asks
  // for it. A failed ASSERT leaves this helper, not the test that called it.
  void ShowActive() {
    frame_.show();
    frame_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame_));
    central_->setFocus();
  }

  // Returns exactly what one key press sent: sent_ is emptied first, and keyClick delivers press
  // and release before it returns. An empty result means the key ran nothing, and a command sent
  // twice would show as two elements.
  std::vector<int> Press(QKeyCombination key) {
    sent_.clear();
    QTest::keyClick(central_, key.key(), key.keyboardModifiers());
    return sent_;
  }

  // The declaration order matters: ui_ is built on frame_ and writes to sent_, so both must come
  // before it. Members are destroyed in reverse, so ui_ also goes before either of them.
  QMainWindow frame_;
  std::vector<int> sent_;
  FrameUi ui_;
  QWidget* central_;
};

// One expected menu entry. For a separator only the zero identifier counts; its two texts are not
// compared.
struct Item {
  int id;  // 0: separator
  const char* text;
  const char* string;  // prompt, then "\n" and the tooltip where there is one
};

struct Menu {
  const char* title;
  std::vector<Item> items;
};

// The menus as the command table gives them, except that an item shows no
// key where the key after its tab would run another command or nothing.
TEST_F(FrameUiTest, MenusHaveTheItemsOfTheCommandTable) {
  const Menu expected[] = {
      {"文件(&F)",
       {{57600, "新建(&N)\tCtrl+N", "建立新文档\n新建"},
        {57601, "打开(&O)...\tCtrl+O", "打开一个现有文档\n打开"},
        {57603, "保存(&S)\tCtrl+S", "保存活动文档\n保存"},
        {57604, "另存为(&A)...", "将活动文档以一个新文件名保存\n另存为"},
        {0, "", ""},
        {57607, "打印(&P)...\tCtrl+P", "打印活动文档\n打印"},
        {57609, "打印预览(&V)", "显示整页\n打印预览"},
        {57606, "打印设置(&R)...", "改变打印机及打印选项\n打印设置"},
        {0, "", ""},
        {57616, "最近文件", "打开该文档"},
        {0, "", ""},
        {57665, "退出(&X)", "退出应用程序；提示保存文档\n退出"}}},
      {"编辑(&E)",
       {{57643, "撤消(&U)\tCtrl+Z", "撤消最后一步操作\n撤消"},
        {0, "", ""},
        {57635, "剪切(&T)\tCtrl+X", "剪切被选对象并将其置于剪贴板上\n剪切"},
        {57634, "复制(&C)\tCtrl+C", "复制被选对象并将其置于剪贴板上\n复制"},
        {57637, "粘贴(&P)\tCtrl+V", "插入剪贴板内容\n粘贴"}}},
      {"通讯(&C)",
       {{32772, "通讯参数(&T)", "设置与全站仪之间的通讯参数\n通讯参数"},
        {0, "", ""},
        {32773, "下传TQX100数据(&C)", "从TQX100全站仪读取数据\n下传数据"},
        {32784, "下传TQX200/250数据(&C)", "从TQX250全站仪读取数据\n下传数据"},
        {0, "", ""},
        {32776, "上传TQX100坐标(&Z)", "向TQX100全站仪发送ORTIQ格式坐标数据\n上传坐标"},
        {32780, "上传TQX200/250坐标(&Y)",
         "向TQX250全站仪发送ORTIQ格式坐标数据\n上传坐标"},
        {0, "", ""},
        {32777, "上传TQX100 PCODE(&O)", "向全站仪发送文本格式PCODE数据\n上传PCODE"},
        {32786, "上传TQX200/250特征码(&P)", "向全站仪发送文本格式特征码数据\n上传特征码"},
        {32787, "上传定线数据(&Q)", "向全站仪发送定线横断面数据\n上传定线数据"}}},
      {"转换(&T)",
       {{32771, "ORTIQ坐标(TQX100)(&C)", "将当前TQX100数据转换成ORTIQ坐标格式"},
        {32782, "ORTIQ坐标(TQX200/250)(&K)", "将当前TQX250数据转换成ORTIQ坐标格式"},
        {32788, "ORTIQ坐标(200/250边角数据)(&A)", ""},
        {0, "", ""},
        {32779, "PCODE编码(TQX100)(&P)", "将当前数据转换为按行表示的PCODE格式"}}},
      {"查看(&V)",
       {{59392, "工具栏(&T)", "显示或隐藏工具栏\n显隐工具栏"},
        {59393, "状态栏(&S)", "显示或隐藏状态栏\n显隐状态栏"}}},
      {"帮助(&H)", {{57664, "关于岚曜全站仪传输软件(&A)...", "显示程序信息，版本号和版权\n关于"}}},
  };

  QList<QAction*> popups = frame_.menuBar()->actions();
  ASSERT_EQ(popups.size(), std::size(expected));
  for (std::size_t m = 0; m < std::size(expected); ++m) {
    SCOPED_TRACE(expected[m].title);
    EXPECT_EQ(popups[m]->text(), expected[m].title);
    QList<QAction*> actions = popups[m]->menu()->actions();
    // The sizes are asserted, not just expected, because the loop below indexes both lists with
    // the same i.
    ASSERT_EQ(static_cast<std::size_t>(actions.size()), expected[m].items.size());
    for (std::size_t i = 0; i < expected[m].items.size(); ++i) {
      const Item& item = expected[m].items[i];
      QAction* action = actions[i];
      SCOPED_TRACE(item.text);
      EXPECT_EQ(action->isSeparator(), item.id == 0);
      if (item.id == 0) continue;
      EXPECT_EQ(action->text(), item.text);
      // The keys are separate QShortcut objects. A shortcut on the action as well would make the
      // key ambiguous, and Qt then activates neither.
      EXPECT_TRUE(action->shortcut().isEmpty());  // the text after the tab is a label only
      const QString string = QString::fromUtf8(item.string);
      // Section 0 is the prompt and section 1 the tooltip: "保存活动文档\n保存" gives "保存活动文档" and "保存".
      // Without a "\n" the tooltip is not compared, because QAction then derives one from its
      // text.
      EXPECT_EQ(action->statusTip(), string.section(u'\n', 0, 0));
      if (string.contains(u'\n')) {
        EXPECT_EQ(action->toolTip(), string.section(u'\n', 1));
      }

      sent_.clear();
      // Comparing with a one-element vector also proves that the item sends its command once, not
      // twice.
      action->trigger();
      // The recent-file placeholder is grayed and sends nothing.
      EXPECT_EQ(sent_, item.id == 57616 ? std::vector<int>{} : std::vector<int>{item.id});
    }
  }
}

// Every key a menu shows runs that item, in the built menus and in items
// added later; the text before the tab stays as it was.
TEST_F(FrameUiTest, EveryKeyShownRunsItsItem) {
  // Ctrl+N already runs 57600, so this item must lose its key label. Shift+Ins on the next item
  // does run Paste, so that label must stay.
  ui_.AppendMenuItem(Popup::kView, 40001, "其他(&O)\tCtrl+N", "其他");
  ui_.AppendMenuItem(Popup::kEdit, cmd::kEditPaste, "粘贴(&P)\tShift+Ins", "粘贴", false);
  ShowActive();
  int shown = 0;
  for (QAction* popup : frame_.menuBar()->actions()) {
    for (QAction* action : popup->menu()->actions()) {
      const qsizetype tab = action->text().indexOf(u'\t');
      if (action->isSeparator() || tab < 0) continue;
      ++shown;
      // Portable text is parsed the same way in every language, so the labels do not depend on the
      // translation in use.
      const QKeySequence key(action->text().mid(tab + 1), QKeySequence::PortableText);
      SCOPED_TRACE(action->text().toStdString());
      // Guards key[0] below: each label must parse to a single key combination.
      ASSERT_EQ(key.count(), 1);
      EXPECT_EQ(Press(key[0]), std::vector<int>{action->data().toInt()});
    }
  }
  // Without this count the loop would also pass if no item showed a key at all.
  EXPECT_EQ(shown, 9);  // the eight of File and Edit, and the Shift+Ins added
  EXPECT_EQ(ui_.Action(40001)->text(), "其他(&O)");
  // Paste now has two items, and Action returns the one added last; the built one, with Ctrl+V, is
  // still in the menu and was counted above.
  EXPECT_EQ(ui_.Action(cmd::kEditPaste)->text(), "粘贴(&P)\tShift+Ins");
}

TEST_F(FrameUiTest, RecentFilesReplaceThePlaceholderUpToFour) {
  ui_.SetRecentFiles({"/data/a.txt", "/data/R&D.txt", "/c.txt", "/d.txt", "/e.txt"});
  QList<QAction*> file = frame_.menuBar()->actions()[0]->menu()->actions();
  // The menu has 12 entries with the placeholder; four files in its place make 12 - 1 + 4 = 15.
  // They take indexes 9 to 12 between the separators at 8 and 13, and the fifth path is dropped.
  ASSERT_EQ(file.size(), 15);
  EXPECT_TRUE(file[8]->isSeparator());
  EXPECT_TRUE(file[13]->isSeparator());
  EXPECT_EQ(file[14]->data().toInt(), 57665);
  // The single "&" makes the digit the entry's mnemonic. One inside a path has to be doubled, or
  // Qt would swallow it and underline the next letter: "R&D" becomes "R&&D".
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

  // An empty list must undo the earlier one completely: the placeholder returns, and the
  // identifiers 57617 and up stop resolving to an action.
  ui_.SetRecentFiles({});
  // Fetched again because actions() returns a copy of the list, which still holds the entries just
  // replaced.
  file = frame_.menuBar()->actions()[0]->menu()->actions();
  ASSERT_EQ(file.size(), 12);
  EXPECT_EQ(file[9]->text(), "最近文件");
  EXPECT_FALSE(file[9]->isEnabled());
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
  // The presses below prove only that the listed keys work; this count is what catches an
  // additional binding.
  EXPECT_EQ(frame_.findChildren<QShortcut*>().size(), std::size(bound));
  ShowActive();
  for (const Key& key : bound) {
    SCOPED_TRACE(QKeySequence(key.key).toString().toStdString());
    EXPECT_EQ(Press(key.key), std::vector<int>{key.id});
  }
}

// The keys that the menu texts show for the program's own commands run nothing.
TEST_F(FrameUiTest, LabelKeysOfTheMenusRunNothing) {
  // The focused widget handles no key itself, so an empty result comes from the frame having no
  // binding.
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
  // Copy has two keys, and graying the command must silence both, not just the one its menu item
  // shows.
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
    // QIcon never scales a pixmap up, so a missing or smaller image would give another size than
    // the 16 by 15 asked for.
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
  // Clicks the button itself instead of triggering its action, so the path from the widget to the
  // sender is covered too. Index 10 is the last entry, 57664.
  qobject_cast<QToolButton*>(bar->widgetForAction(actions[10]))->click();
  EXPECT_EQ(sent_, std::vector<int>{57664});
}

TEST_F(FrameUiTest, ViewItemsCheckWhileTheirBarIsShown) {
  // The bars become visible only together with their window, so it is shown before the check marks
  // are read.
  frame_.show();
  QAction* toolbar_item = ui_.Action(59392);
  QAction* status_item = ui_.Action(59393);
  EXPECT_TRUE(toolbar_item->isChecked());
  EXPECT_TRUE(status_item->isChecked());

  // The bars are hidden and shown directly, without the View items, so the marks can be right only
  // if they follow the bars themselves.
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
  // Nothing switches the bar here, because the fixture only records; in the program
  // CMainFrame::OnCommand does that.
  toolbar_item->trigger();
  EXPECT_EQ(sent_, std::vector<int>{59392});
}

TEST_F(FrameUiTest, StatusBarShowsReadyOrThePromptOfTheHighlightedItem) {
  ShowActive();
  EXPECT_EQ(ui_.MessageText(), "就绪");

  QMenu* convert = frame_.menuBar()->actions()[3]->menu();
  frame_.menuBar()->setActiveAction(frame_.menuBar()->actions()[3]);
  ASSERT_TRUE(convert->isVisible());
  convert->setActiveAction(convert->actions()[0]);
  EXPECT_EQ(ui_.MessageText(), "将当前TQX100数据转换成ORTIQ坐标格式");
  convert->setActiveAction(convert->actions()[2]);  // 32788 has no prompt
  // An empty prompt must clear the pane; otherwise the previous item's prompt would seem to
  // describe this one.
  EXPECT_EQ(ui_.MessageText(), "");
  convert->close();
  // Runs the event loop until the text matches or a timeout passes, so the idle text need not be
  // back the moment close returns.
  QTRY_COMPARE(ui_.MessageText(), QString("就绪"));

  // A toolbar button under the pointer, then the pointer leaving it.
  QWidget* new_button = ui_.ToolBar()->widgetForAction(ui_.Action(57600));
  // Qt sends this event when the pointer enters a widget with a status tip, and one with an empty
  // tip when it leaves. Sending both by hand avoids moving a real pointer.
  QStatusTipEvent enter(new_button->statusTip());
  QApplication::sendEvent(new_button, &enter);
  EXPECT_EQ(ui_.MessageText(), "建立新文档");
  QStatusTipEvent leave{QString()};
  QApplication::sendEvent(new_button, &leave);
  // With no menu open, an empty tip brings back the idle text, whereas an item without a prompt in
  // an open menu leaves the pane blank.
  EXPECT_EQ(ui_.MessageText(), "就绪");
}

TEST_F(FrameUiTest, StatusBarEndsWithTheThreeLockIndicators) {
  QList<QLabel*> labels = ui_.StatusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  // The message pane and the three indicators. Searching direct children only keeps out labels
  // nested inside other widgets of the bar.
  ASSERT_EQ(labels.size(), 4);
  EXPECT_EQ(labels[0]->text(), "就绪");
  // Caps and Num get opposite values here and swap in the second call, so each indicator is seen
  // going both ways. An off key keeps its text and is only grayed.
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
  EXPECT_EQ(labels[1]->text(), "大写");
  EXPECT_FALSE(labels[1]->isEnabled());
  EXPECT_TRUE(labels[2]->isEnabled());
  EXPECT_EQ(labels[3]->text(), "");
  EXPECT_FALSE(labels[3]->toolTip().isEmpty());
  // The emptied label still reserves the width of its text, so the indicators do not shift when a
  // state becomes unknown.
  EXPECT_GE(labels[3]->minimumWidth(), labels[3]->fontMetrics().horizontalAdvance("滚动"));
}

}  // namespace
}  // namespace pqv
