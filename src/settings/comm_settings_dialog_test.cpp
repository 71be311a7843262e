/*
 * Exercises the dialog through its real widgets, found by the control number that serves as object
 * name, and compares the resulting settings. Several tests call accept() or click OK on a dialog
 * that never enters exec(); those that need a nested event loop queue their clicks first with
 * WhenModal. MessageRecorder catches refusal messages so that a failed check opens no blocking
 * box, except in the test of the box itself. Tests that accept with untouched edit boxes rely on
 * the CommSettings defaults, timeout 10 and delay 800, passing the checks.
 */
#include "settings/comm_settings_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

#include "settings/settings_message_box.h"

namespace pqv {
namespace {

// Collects the messages the dialog shows instead of showing boxes.
class MessageRecorder {
 public:
  // The hook holds this object's address, so the destructor must clear it and the recorder must
  // not be copied or moved while in use.
  MessageRecorder() {
    SetSettingsMessageHook([this](QWidget* owner, const QString& text) {
      owners.push_back(owner);
      texts.push_back(text);
    });
  }
  ~MessageRecorder() { SetSettingsMessageHook(nullptr); }

  std::vector<QWidget*> owners;
  QStringList texts;
};

// The lookup needs both the number and the widget type to match and gives null otherwise:
// Edit(dialog, 1000) finds nothing, because 1000 is a radio button.
QLineEdit* Edit(CCommSettingsDlg& dialog, int id) {
  return dialog.findChild<QLineEdit*>(QString::number(id));
}
QRadioButton* Radio(CCommSettingsDlg& dialog, int id) {
  return dialog.findChild<QRadioButton*>(QString::number(id));
}
QPushButton* Button(CCommSettingsDlg& dialog, int id) {
  return dialog.findChild<QPushButton*>(QString::number(id));
}

// Runs check on the modal dialog or box once it is up, while exec() runs.
void WhenModal(std::function<void(QWidget*)> check) {
  // A zero timer fires only once an event loop runs, so this must be called before the blocking
  // exec(), whose own loop then delivers it. The check is copied into the timer, but locals it
  // captured by reference must live until it runs.
  QTimer::singleShot(0, [check] { check(QApplication::activeModalWidget()); });
}

TEST(CommSettingsDialog, HasTheControlsOfItsTemplateInOrder) {
  struct Expected {
    const char* kind;
    const char* id;
    const char* text;
  };
  const Expected expected[] = {
      {"group", "", "协议"},       {"radio", "1000", "None"},    {"radio", "1001", "Ack/Nak"},
      {"label", "", "接收超时："}, {"edit", "1012", ""},         {"label", "", "秒"},
      {"label", "", "行间延时："}, {"edit", "1021", ""},         {"label", "", "毫秒"},
      {"group", "", "通讯口"},     {"radio", "1002", "COM1"},    {"radio", "1003", "COM2"},
      {"radio", "1004", "COM3"},   {"radio", "1005", "COM4"},    {"radio", "1006", "COM5"},
      {"radio", "1007", "COM6"},   {"group", "", "波特率"},      {"radio", "1008", "1200"},
      {"radio", "1009", "2400"},   {"radio", "1010", "4800"},    {"radio", "1011", "9600"},
      {"radio", "1020", "19200"},  {"radio", "1022", "38400"},   {"radio", "1023", "57600"},
      {"radio", "1024", "115200"}, {"group", "", "数据位"},      {"radio", "1016", "7"},
      {"radio", "1017", "8"},      {"group", "", "停止位"},      {"radio", "1018", "1"},
      {"radio", "1019", "2"},      {"group", "", "校验"},        {"radio", "1013", "无"},
      {"radio", "1014", "奇"},     {"radio", "1015", "偶"},      {"button", "1", "确    定"},
      {"button", "2", "取    消"},
  };
  CCommSettingsDlg dialog{CommSettings{}};
  EXPECT_EQ(dialog.windowTitle(), "通讯参数设置");
  std::vector<QWidget*> controls;
  for (QObject* child : dialog.children()) {
    // children() lists direct children in creation order, which is what ties this test to the
    // template's order. The filter drops the QButtonGroup objects, which are children of the
    // dialog too but not widgets.
    if (auto* widget = qobject_cast<QWidget*>(child)) controls.push_back(widget);
  }
  // Fatal, since the loop below indexes expected by the control's position.
  ASSERT_EQ(controls.size(), std::size(expected));
  for (std::size_t i = 0; i < controls.size(); ++i) {
    SCOPED_TRACE(expected[i].text);
    QWidget* control = controls[i];
    EXPECT_EQ(control->objectName(), expected[i].id);
    QString kind = qobject_cast<QGroupBox*>(control)      ? "group"
                   : qobject_cast<QRadioButton*>(control) ? "radio"
                   : qobject_cast<QLabel*>(control)       ? "label"
                   : qobject_cast<QLineEdit*>(control)    ? "edit"
                   : qobject_cast<QPushButton*>(control)  ? "button"
                                                          : "?";
    EXPECT_EQ(kind, expected[i].kind);
    // Edit boxes count as empty here, because they show setting values rather than template text.
    QString text = kind == "group"   ? qobject_cast<QGroupBox*>(control)->title()
                   : kind == "label" ? qobject_cast<QLabel*>(control)->text()
                   : kind == "edit"  ? QString()
                                     : qobject_cast<QAbstractButton*>(control)->text();
    EXPECT_EQ(text, expected[i].text);
  }
  EXPECT_TRUE(Button(dialog, 1)->isDefault());
  EXPECT_FALSE(Button(dialog, 2)->isDefault());
}

// Every caption of a group stays clear of the group's border, whole, and every
// group inside the dialog, whatever the font makes of the captions' widths
// (wine's stand-in fonts, a display at 144 DPI).
TEST(CommSettingsDialog, CaptionsClearTheirGroupsBordersInEveryFont) {
  const QFont own = QApplication::font();
  for (const char* family : {"", "DejaVu Sans", "FreeSans", "WenQuanYi Micro Hei"}) {
    for (int scale : {1, 2}) {
      SCOPED_TRACE(testing::Message() << (*family ? family : "the default font") << " x" << scale);
      QFont font = own;
      // An empty family keeps the starting font. Qt substitutes another font for a family that is
      // not installed, and the checks below must hold for whatever results.
      if (*family) font.setFamily(family);
      // A display of twice the pixels to a point gives the captions twice the
      // width beside the rest; letters spaced twice as wide stand in for it.
      if (scale > 1) font.setLetterSpacing(QFont::PercentageSpacing, 200);
      // The dialog takes the application font in its constructor and lays itself out once there,
      // so the font must be in place before the dialog is made.
      QApplication::setFont(font);
      CCommSettingsDlg shown{CommSettings{}};
      const QList<QGroupBox*> groups = shown.findChildren<QGroupBox*>();
      ASSERT_EQ(groups.size(), 6);
      for (QGroupBox* group : groups) {
        EXPECT_TRUE(shown.rect().contains(group->geometry())) << group->title().toStdString();
        for (QWidget* caption : shown.findChildren<QWidget*>()) {
          if (!qobject_cast<QRadioButton*>(caption) && !qobject_cast<QLabel*>(caption)) continue;
          const QRect place = caption->geometry();
          // Widening a caption does not move its left edge, so its top left corner still tells
          // which group it belongs to.
          if (!group->geometry().contains(place.topLeft())) continue;
          SCOPED_TRACE(qobject_cast<QAbstractButton*>(caption)
                           ? qobject_cast<QAbstractButton*>(caption)->text().toStdString()
                           : std::string());
          EXPECT_GE(place.width(), caption->sizeHint().width()) << "the caption is cut off";
          // right() is the last pixel inside, so + 2 asks for at least one free column: a caption
          // ending at 90 needs a group ending at 92 or later.
          EXPECT_LE(place.right() + 2, group->geometry().right()) << "the caption touches the border";
        }
      }
    }
  }
  // The font is application-wide and would carry over into later tests.
  QApplication::setFont(own);
}

TEST(CommSettingsDialog, OpensWithTheTimeOutTextSelected) {
  CommSettings settings;
  settings.timeout = 25;
  CCommSettingsDlg dialog{settings};
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  // QApplication::focusWidget() follows the active window, so the test waits for activation before
  // looking at the focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QLineEdit* timeout = Edit(dialog, 1012);
  EXPECT_EQ(QApplication::focusWidget(), timeout);
  EXPECT_EQ(timeout->selectedText(), "25");
  // Typing replaces it.
  QTest::keyClicks(timeout, "30");
  EXPECT_EQ(timeout->text(), "30");
}

TEST(CommSettingsDialog, TabVisitsOnlyTheEditBoxesAndTheButtons) {
  CCommSettingsDlg dialog{CommSettings{}};
  std::vector<QWidget*> chain;
  QWidget* start = Edit(dialog, 1012);
  QWidget* widget = start;
  do {
    chain.push_back(widget);
    // The focus chain is a ring that also holds labels and radio buttons. The mask skips widgets
    // without the Tab bit, such as a ClickFocus radio button, and reaching start again ends both
    // loops.
    do {
      widget = widget->nextInFocusChain();
    } while (widget != start && !(widget->focusPolicy() & Qt::TabFocus));
  } while (widget != start && chain.size() < 50);
  EXPECT_EQ(chain, (std::vector<QWidget*>{Edit(dialog, 1012), Edit(dialog, 1021), Button(dialog, 1),
                                          Button(dialog, 2)}));
}

// Every button of every group, in the group's index order; OK stores the index
// of the selected button.
TEST(CommSettingsDialog, EachRadioButtonStoresItsIndexInItsGroup) {
  // ids are listed by button index and cannot be found by counting up: the baud rates jump from
  // 1011 to 1020 and then to 1022, so 1022 (38400) is index 5.
  struct Group {
    std::int32_t CommSettings::*field;
    std::vector<int> ids;
  };
  const Group groups[] = {
      {&CommSettings::protocol, {1000, 1001}},
      {&CommSettings::port, {1002, 1003, 1004, 1005, 1006, 1007}},
      {&CommSettings::baudrate, {1008, 1009, 1010, 1011, 1020, 1022, 1023, 1024}},
      {&CommSettings::bytesize, {1016, 1017}},
      {&CommSettings::stopbits, {1018, 1019}},
      {&CommSettings::parity, {1013, 1014, 1015}},
  };
  for (const Group& group : groups) {
    for (std::size_t index = 0; index < group.ids.size(); ++index) {
      SCOPED_TRACE(group.ids[index]);
      CommSettings shown;
      shown.*group.field = static_cast<std::int32_t>(index);
      CCommSettingsDlg dialog(shown);
      for (std::size_t other = 0; other < group.ids.size(); ++other) {
        EXPECT_EQ(Radio(dialog, group.ids[other])->isChecked(), other == index);
      }

      CommSettings start;
      // Starting from no selection makes index 0 a real check, since 0 is the default of several
      // fields and would otherwise pass without the click.
      start.*group.field = -1;  // no button selected at first
      CCommSettingsDlg clicked(start);
      Radio(clicked, group.ids[index])->click();
      // Succeeds because the untouched timeout and delay defaults lie within 1 to 1000.
      clicked.accept();
      ASSERT_EQ(clicked.result(), QDialog::Accepted);
      EXPECT_EQ(clicked.Settings().*group.field, static_cast<std::int32_t>(index));
    }
  }
}

TEST(CommSettingsDialog, ClickingAButtonClearsTheOthersOfItsGroupOnly) {
  CCommSettingsDlg dialog{CommSettings{}};  // COM1, 1200, None ...
  Radio(dialog, 1005)->click();
  EXPECT_FALSE(Radio(dialog, 1002)->isChecked());
  EXPECT_TRUE(Radio(dialog, 1005)->isChecked());
  EXPECT_TRUE(Radio(dialog, 1008)->isChecked());  // the baud rate group keeps its button
  EXPECT_TRUE(Radio(dialog, 1000)->isChecked());
}

TEST(CommSettingsDialog, StoredValuesOutsideTheGroupsSelectNothingAndComeBackAsMinusOne) {
  CommSettings stored;
  // Each value lies outside its group: port has indexes 0 to 5 and parity 0 to 2, so 6 and 3 are
  // one past the end. -1 is also what a group without a selection reads back as.
  stored.port = 6;
  stored.protocol = 2;
  stored.baudrate = 9;
  stored.bytesize = -1;
  stored.stopbits = 2;
  stored.parity = 3;
  stored.delay = 4294967295u;
  CCommSettingsDlg dialog(stored);
  for (QRadioButton* radio : dialog.findChildren<QRadioButton*>()) {
    EXPECT_FALSE(radio->isChecked()) << radio->text().toStdString();
  }
  EXPECT_EQ(Edit(dialog, 1012)->text(), "10");
  EXPECT_EQ(Edit(dialog, 1021)->text(), "4294967295");  // shown unsigned, checked on OK only

  // The stored delay is above 1000 and would be refused, so it is replaced to let OK go through.
  // 800 is also the default, which is why expected sets neither delay nor timeout.
  Edit(dialog, 1021)->setText("800");
  dialog.accept();
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  CommSettings expected;
  expected.port = expected.protocol = expected.baudrate = -1;
  expected.bytesize = expected.stopbits = expected.parity = -1;
  EXPECT_EQ(dialog.Settings(), expected);
}

TEST(CommSettingsDialog, OkChecksTheTimeOutThenTheDelay) {
  const QString not_integer = "请键入一个整数。";
  const QString not_positive = "“请填入一个正整数。”";
  const QString range = "“请填入一个在1和1000之间的整数。”";
  struct Case {
    const char* timeout;
    const char* delay;
    QString message;  // empty: accepted
    int refused_edit;
    std::int32_t timeout_value;
    std::uint32_t delay_value;
  };
  // The two boxes differ on a minus sign: -5 gives the range message for the timeout but the
  // positive-integer message for the delay. 1 and 1000 are accepted while 0 and 1001 are refused,
  // so both limits are inclusive.
  const Case cases[] = {
      {" 15 ", "800", "", 0, 15, 800},
      {"1", "1", "", 0, 1, 1},
      {"1000", "1000", "", 0, 1000, 1000},
      {"abc", "800", not_integer, 1012, 0, 0},
      {"", "800", not_integer, 1012, 0, 0},
      {"1001", "800", range, 1012, 0, 0},
      {"0", "800", range, 1012, 0, 0},
      {"-5", "800", range, 1012, 0, 0},
      {"10", "-5", not_positive, 1021, 0, 0},
      {"10", "", not_positive, 1021, 0, 0},
      {"10", "0", range, 1021, 0, 0},
      {"10", "1001", range, 1021, 0, 0},
      {"10", "4294967296", range, 1021, 0, 0},
      {"abc", "-5", not_integer, 1012, 0, 0},  // the first failure alone is reported
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.timeout) + " / " + c.delay);
    MessageRecorder messages;
    CCommSettingsDlg dialog{CommSettings{}};
    // Shown without exec(), so that isVisible() below can tell a dialog kept open from one that
    // closed.
    dialog.show();
    Edit(dialog, 1012)->setText(c.timeout);
    Edit(dialog, 1021)->setText(c.delay);
    Button(dialog, 1)->click();
    if (c.message.isEmpty()) {
      EXPECT_TRUE(messages.texts.isEmpty());
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_EQ(dialog.Settings().timeout, c.timeout_value);
      EXPECT_EQ(dialog.Settings().delay, c.delay_value);
      continue;
    }
    EXPECT_EQ(messages.texts, QStringList{c.message});
    EXPECT_EQ(messages.owners, std::vector<QWidget*>{&dialog});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    QLineEdit* refused = Edit(dialog, c.refused_edit);
    // The dialog's own focusWidget() remembers its focused child even when the window is not
    // active.
    EXPECT_EQ(dialog.focusWidget(), refused);
    EXPECT_EQ(refused->selectedText(), refused->text());
    EXPECT_EQ(refused->cursorPosition(), refused->text().size());
  }
}

TEST(CommSettingsDialog, TheCheckMessageIsAnExclamationBoxCaptionedPQV120) {
  CCommSettingsDlg dialog{CommSettings{}};
  Edit(dialog, 1012)->setText("abc");
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // No MessageRecorder here, so the real box opens. The check must be queued first, since accept()
  // does not return until the box is closed, and the click on Ok is what closes it.
  WhenModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    box->button(QMessageBox::Ok)->click();
  });
  dialog.accept();
  EXPECT_EQ(title, "PQV120");
  EXPECT_EQ(text, "请键入一个整数。");
  EXPECT_EQ(icon, QMessageBox::Warning);
}

CommSettings Changed() {
  CommSettings settings;
  // Index 3 is COM4, control 1005. The fields not set here keep their defaults, so comparing with
  // this also shows that the dialog altered nothing else.
  settings.port = 3;
  settings.timeout = 25;
  settings.delay = 50;
  return settings;
}

TEST(CommSettingsDialog, RunCopiesBackOnOkOnly) {
  CommSettings view_settings;
  WhenModal([](QWidget* modal) {
    auto* dialog = qobject_cast<CCommSettingsDlg*>(modal);
    ASSERT_NE(dialog, nullptr);
    Radio(*dialog, 1005)->click();
    Edit(*dialog, 1012)->setText("25");
    Edit(*dialog, 1021)->setText("50");
    Button(*dialog, 1)->click();
  });
  EXPECT_TRUE(RunCommSettingsDialog(nullptr, &view_settings));
  EXPECT_EQ(view_settings, Changed());

  // A refused OK, then Cancel: nothing changes, also not the groups read before
  // the check failed.
  MessageRecorder messages;
  // The recorder lets one callback press both buttons: with a real box, the refused OK would wait
  // inside the first click. By the time of Cancel the dialog's own copy already holds port 0 from
  // COM1, while view_settings still holds 3.
  WhenModal([](QWidget* modal) {
    auto* dialog = qobject_cast<CCommSettingsDlg*>(modal);
    ASSERT_NE(dialog, nullptr);
    Radio(*dialog, 1002)->click();
    Edit(*dialog, 1012)->setText("0");
    Button(*dialog, 1)->click();
    Button(*dialog, 2)->click();
  });
  EXPECT_FALSE(RunCommSettingsDialog(nullptr, &view_settings));
  EXPECT_EQ(messages.texts.size(), 1);
  EXPECT_EQ(view_settings, Changed());

  // Closing a QDialog this way ends exec() as a rejection, so it counts as Cancel.
  WhenModal([](QWidget* modal) { modal->close(); });  // the title bar's close box
  EXPECT_FALSE(RunCommSettingsDialog(nullptr, &view_settings));
  EXPECT_EQ(view_settings, Changed());
}

}  // namespace
}  // namespace pqv
