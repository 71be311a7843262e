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
#include "core/testing/temp_folder.h"
#include "serial/testing/test_host.h"
#include "serial/port_mapping.h"
#include "settings/comm_settings_store.h"

namespace pqv::test {
namespace {

// Drives a started frame through simulated keys, menu actions and sent commands, while dialogs_
// stands in for the user. A test assigns handlers or answers, sends a command, then compares the
// view's settings, the stored settings and the recorded messages. A handler stays in place until
// it is replaced, so a test with several phases reassigns only what the next phase changes.
class MainFrame : public ShellTest {};

TEST_F(MainFrame, KeysReachTheEditCommandsAndNothingElse) {
  ASSERT_TRUE(Start());
  Frame().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
  View().setFocus();
  QTest::keyClicks(&View(), "abc");
  // Copy is enabled only while the view has a selection (see FollowEditState), so without this the
  // key would leave the clipboard alone.
  View().Window().Select(0, 3);
  QTest::keyClick(&View(), Qt::Key_C, Qt::ControlModifier);  // copy, not the TQX100 conversion
  EXPECT_EQ(QApplication::clipboard()->text(), "abc");
  EXPECT_TRUE(dialogs_.messages.empty());

  // Keys the menu texts only show as labels run nothing and change nothing.
  for (Qt::Key key : {Qt::Key_T, Qt::Key_M, Qt::Key_Y, Qt::Key_Q, Qt::Key_K, Qt::Key_A}) {
    // The three characters are still selected, so a key that inserted anything would replace them
    // and fail the text check below.
    QTest::keyClick(&View(), key, Qt::ControlModifier);
  }
  EXPECT_EQ(Text(), "abc");
  EXPECT_TRUE(dialogs_.messages.empty());

  View().Window().Select(3, 3);
  QTest::keyClick(&View(), Qt::Key_Z, Qt::ControlModifier);  // undo
  // Holds whether one undo step takes back a single typed character or all three.
  EXPECT_NE(Text(), "abc");
}

TEST_F(MainFrame, ALineCheckSuggestionGoesToTheSettingsDialogForTheUserToConfirm) {
  ASSERT_TRUE(Start());
  const CommSettings before = View().Settings();
  CommSettings shown;
  dialogs_.line_check_dialog = [&](const CommSettings& settings, CommSettings* suggested) {
    EXPECT_EQ(settings, before);
    *suggested = settings;
    suggested->baudrate = 2;
    return true;  // 应用
  };
  dialogs_.comm_settings_dialog = [&](CommSettings* settings) {
    // Copied out so that the suggestion the dialog was opened with can be checked after the
    // command returns.
    shown = *settings;
    return false;  // the user does not confirm
  };
  Send(cmd::kLineCheck);
  EXPECT_EQ(shown.baudrate, 2);
  EXPECT_EQ(View().Settings(), before) << "nothing changes without the user's OK";

  // Accepts without editing, so the 2 checked below comes from the line check handler, which is
  // still the one set above.
  dialogs_.comm_settings_dialog = [](CommSettings*) { return true; };
  Send(cmd::kLineCheck);
  EXPECT_EQ(View().Settings().baudrate, 2);
  EXPECT_EQ(LoadCommSettings().baudrate, 2);

  // Closed without 应用: no settings dialog at all.
  int settings_dialogs = 0;
  dialogs_.line_check_dialog = [](const CommSettings&, CommSettings*) { return false; };
  // The comma operator counts the call, then returns true.
  dialogs_.comm_settings_dialog = [&](CommSettings*) { return ++settings_dialogs, true; };
  Send(cmd::kLineCheck);
  EXPECT_EQ(settings_dialogs, 0);
}

TEST_F(MainFrame, TheOneAdapterOfferedIsMappedOnYesOnly) {
  ASSERT_TRUE(Start());
  // Declared before the two variables that name its path, so it is destroyed after them.
  TempFolder config;
  ScopedEnv xdg("XDG_CONFIG_HOME", config.Path().c_str());
  ScopedEnv app_data("APPDATA", config.Path().c_str());
  // An adapter's name as this platform maps it: a by-id link, or Windows' identity.
  std::string adapter = "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0";
  std::string problem;
  // The check serves as a platform probe: where the by-id link is refused, the Windows identity is
  // used instead.
  if (!CheckMappedDevice(adapter, &problem)) adapter = "USB\\VID_1A86&PID_7523\\5&2C1A5F4&0&2";
  dialogs_.answers = {MessageAnswer::kNo};
  View().OfferPortMapping("COM1", adapter, "QinHeng Electronics USB Serial (/dev/ttyUSB0)");
  ASSERT_FALSE(dialogs_.messages.empty());
  // The question shows the readable third argument, not the adapter string that gets stored.
  EXPECT_EQ(dialogs_.messages.back().text.toStdString(),
            "要让COM1从现在起打开 QinHeng Electronics USB Serial (/dev/ttyUSB0) 吗?");
  EXPECT_EQ(dialogs_.messages.back().buttons, MessageButtons::kYesNo);
  PortMapping mapping;
  std::string reason;
  ASSERT_TRUE(LoadPortMapping(PortMappingPath(), &mapping, &reason)) << reason;
  // Slots count from zero, so COM1 is mapping[0].
  EXPECT_EQ(mapping[0], "") << "nothing mapped on No";

  dialogs_.answers = {MessageAnswer::kYes};
  View().OfferPortMapping("COM1", adapter, "QinHeng Electronics USB Serial (/dev/ttyUSB0)");
  ASSERT_TRUE(LoadPortMapping(PortMappingPath(), &mapping, &reason)) << reason;
  EXPECT_EQ(mapping[0], adapter);
}

TEST_F(MainFrame, SettingsCommandRunsTheDialogOnACopyAndStoresOkAtOnce) {
  ASSERT_TRUE(Start());
  CommSettings before = View().Settings();
  // View and store must agree at the start, or comparing the store with before after Cancel would
  // prove nothing.
  ASSERT_EQ(LoadCommSettings(), before);
  dialogs_.comm_settings_dialog = [](CommSettings* settings) {
    // Edits before refusing, so a command that applied the changes regardless of the answer would
    // be caught.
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

TEST_F(MainFrame, LineCheckAndPortMappingEndTheCommunicationMenu) {
  ASSERT_TRUE(Start());
  // Menus are found by position: index 2 is the third on the bar.
  QMenu* communication = Frame().menuBar()->actions()[2]->menu();
  const QList<QAction*> actions = communication->actions();
  QAction* last = actions.last();
  // The frame's constructor appends line check, then port mapping, so the last three entries are
  // separator, line check, port mapping.
  EXPECT_TRUE(actions[actions.size() - 3]->isSeparator());
  EXPECT_EQ(actions[actions.size() - 2]->text(), QString::fromUtf8("线路检测(&L)..."));
  EXPECT_EQ(last->text(), QString::fromUtf8("串口映射(&M)..."));
  last->trigger();
  EXPECT_EQ(dialogs_.port_mapping_dialogs, 1);
}

}  // namespace
}  // namespace pqv::test
