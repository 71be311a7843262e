// The frame as the user meets it: its menus, keys and the commands they reach.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "kinds/command_ids.h"
#include "app/frame_ui.h"
#include "app/testing/shell_fixture.h"
#include "serial/port_mapping.h"
#include "settings/comm_settings_store.h"

namespace pqv::test {
namespace {

class MainFrame : public ShellTest {};

TEST_F(MainFrame, KeysReachTheEditCommandsAndNothingElse) {
  ASSERT_TRUE(Start());
  Frame().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
  View().setFocus();
  QTest::keyClicks(&View(), "abc");
  View().Window().Select(0, 3);
  QTest::keyClick(&View(), Qt::Key_C, Qt::ControlModifier);  // copy, not the TQX100 conversion
  EXPECT_EQ(QApplication::clipboard()->text(), "abc");
  EXPECT_TRUE(dialogs_.messages.empty());

  // Keys the menu texts only show as labels run nothing and change nothing.
  for (Qt::Key key : {Qt::Key_T, Qt::Key_M, Qt::Key_Y, Qt::Key_Q, Qt::Key_K, Qt::Key_A}) {
    QTest::keyClick(&View(), key, Qt::ControlModifier);
  }
  EXPECT_EQ(Text(), "abc");
  EXPECT_TRUE(dialogs_.messages.empty());

  View().Window().Select(3, 3);
  QTest::keyClick(&View(), Qt::Key_Z, Qt::ControlModifier);  // undo
  EXPECT_NE(Text(), "abc");
}

TEST_F(MainFrame, SettingsCommandRunsTheDialogOnACopyAndStoresOkAtOnce) {
  ASSERT_TRUE(Start());
  CommSettings before = View().Settings();
  ASSERT_EQ(LoadCommSettings(), before);
  dialogs_.comm_settings_dialog = [](CommSettings* settings) {
    settings->timeout = 42;
    return false;  // Cancel
  };
  Send(cmd::kCommSettings);
  EXPECT_EQ(View().Settings(), before);
  EXPECT_EQ(LoadCommSettings(), before) << "Cancel stores nothing";

  dialogs_.comm_settings_dialog = [](CommSettings* settings) {
    settings->timeout = 42;
    return true;  // OK
  };
  Send(cmd::kCommSettings);
  EXPECT_EQ(View().Settings().timeout, 42);
  // In the per-user store (the registry on Windows) while the window is still
  // open: what pqv120-cli reads, and what a crash keeps.
  EXPECT_TRUE(Frame().isVisible());
  EXPECT_EQ(LoadCommSettings(), View().Settings());
}

TEST_F(MainFrame, PortMappingIsTheLastItemOfTheCommunicationMenuWhereItApplies) {
  ASSERT_TRUE(Start());
  QMenu* communication = Frame().menuBar()->actions()[2]->menu();
  QAction* last = communication->actions().last();
  if (!PortMappingApplies()) {
    EXPECT_NE(last->data().toInt(), cmd::kPortMapping);
    return;
  }
  EXPECT_TRUE(communication->actions()[communication->actions().size() - 2]->isSeparator());
  EXPECT_EQ(last->text(), QString::fromUtf8("串口映射(&M)..."));
  last->trigger();
  EXPECT_EQ(dialogs_.port_mapping_dialogs, 1);
}

}  // namespace
}  // namespace pqv::test
