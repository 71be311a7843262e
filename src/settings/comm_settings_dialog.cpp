/*
 * Lays out a fixed-size dialog from a table in dialog units and moves the settings between its
 * controls and a private copy. Building comes first, because the exchange uses the button groups
 * and edit boxes it creates. The constructor then fills the controls from the copy; OK runs the
 * exchange the other way, and the dialog closes only if both edit boxes pass their checks. The
 * caller's settings change only after an accepted run, so Cancel leaves them as they were.
 */
#include "settings/comm_settings_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <vector>
#include <optional>

#include "settings/dialog_units.h"
#include "settings/dialog_integer.h"
#include "settings/settings_message_box.h"

namespace pqv {
namespace {

enum class Kind { kGroupBox, kRadio, kLabel, kEdit, kDefaultButton, kButton };

struct Control {
  Kind kind;
  int id;  // 0 for controls without one
  const char* text;
  // True ends the current radio group, and the next radio button then opens a new one. Labels
  // carry it too, so they also cut the chain.
  bool starts_group;
  int x, y, width, height;  // dialog units
};

// The template, in the order of its tab and group chain.
constexpr Control kTemplate[] = {
    {Kind::kGroupBox, 0, "协议", false, 6, 6, 95, 26},
    {Kind::kRadio, 1000, "None", true, 12, 17, 29, 10},
    {Kind::kRadio, 1001, "Ack/Nak", false, 54, 17, 39, 10},
    {Kind::kLabel, 0, "接收超时：", true, 117, 10, 48, 8},
    {Kind::kEdit, 1012, "", false, 166, 8, 31, 12},
    {Kind::kLabel, 0, "秒", true, 201, 11, 9, 8},
    {Kind::kLabel, 0, "行间延时：", true, 117, 25, 48, 8},
    {Kind::kEdit, 1021, "", false, 166, 23, 31, 12},
    {Kind::kLabel, 0, "毫秒", true, 201, 26, 17, 8},
    {Kind::kGroupBox, 0, "通讯口", false, 6, 37, 217, 26},
    {Kind::kRadio, 1002, "COM1", true, 12, 50, 31, 10},
    {Kind::kRadio, 1003, "COM2", false, 47, 50, 31, 10},
    {Kind::kRadio, 1004, "COM3", false, 82, 50, 31, 10},
    {Kind::kRadio, 1005, "COM4", false, 117, 50, 31, 10},
    {Kind::kRadio, 1006, "COM5", false, 152, 50, 31, 10},
    {Kind::kRadio, 1007, "COM6", false, 187, 50, 31, 10},
    {Kind::kGroupBox, 0, "波特率", false, 6, 68, 216, 37},
    {Kind::kRadio, 1008, "1200", true, 14, 80, 29, 10},
    {Kind::kRadio, 1009, "2400", false, 66, 80, 29, 10},
    {Kind::kRadio, 1010, "4800", false, 121, 80, 29, 10},
    {Kind::kRadio, 1011, "9600", false, 174, 80, 29, 10},
    {Kind::kRadio, 1020, "19200", false, 14, 92, 29, 10},
    {Kind::kRadio, 1022, "38400", false, 66, 92, 36, 10},
    {Kind::kRadio, 1023, "57600", false, 121, 92, 36, 10},
    {Kind::kRadio, 1024, "115200", false, 174, 92, 40, 10},
    {Kind::kGroupBox, 0, "数据位", false, 6, 110, 59, 26},
    {Kind::kRadio, 1016, "7", true, 13, 122, 17, 10},
    {Kind::kRadio, 1017, "8", false, 42, 122, 17, 10},
    {Kind::kGroupBox, 0, "停止位", false, 76, 110, 59, 26},
    {Kind::kRadio, 1018, "1", true, 83, 122, 17, 10},
    {Kind::kRadio, 1019, "2", false, 112, 122, 17, 10},
    {Kind::kGroupBox, 0, "校验", false, 146, 110, 77, 26},
    {Kind::kRadio, 1013, "无", true, 152, 122, 17, 10},
    {Kind::kRadio, 1014, "奇", false, 177, 122, 18, 10},
    {Kind::kRadio, 1015, "偶", false, 201, 122, 19, 10},
    {Kind::kDefaultButton, 1, "确    定", false, 31, 142, 50, 14},
    {Kind::kButton, 2, "取    消", false, 153, 142, 50, 14},
};

constexpr int kTimeoutEdit = 1012;
constexpr int kDelayEdit = 1021;
// Both edit boxes share this range, ends included: 1 and 1000 pass, 0 and 1001 are refused.
constexpr std::int64_t kLowest = 1;
constexpr std::int64_t kHighest = 1000;

// A caption that has grown past its group's border would touch or cross it:
// the group grows to hold it with room to spare, and the dialog with the group.
struct Placed {
  const Control* control;
  QWidget* widget;
};

// Membership is geometric: a control belongs to a group box when its template rectangle lies
// wholly inside the box's. Live geometry would not do, because a widened caption may already reach
// past the border.
void KeepCaptionsInsideTheirGroups(QDialog& dialog, const DialogUnits& units,
                                   const std::vector<Placed>& placed) {
  const int room = units.Rect(0, 0, 3, 0).width();  // the template's least room inside a group
  int right_edge = dialog.width();
  for (const Placed& group : placed) {
    if (group.control->kind != Kind::kGroupBox) continue;
    const QRect area(group.control->x, group.control->y, group.control->width, group.control->height);
    QRect frame = group.widget->geometry();
    for (const Placed& inside : placed) {
      const QRect own(inside.control->x, inside.control->y, inside.control->width, inside.control->height);
      if (&inside == &group || !area.contains(own)) continue;
      // The edge only moves outward, so the widest caption decides and a group with room enough
      // keeps its size.
      frame.setRight(std::max(frame.right(), inside.widget->geometry().right() + room));
    }
    group.widget->setGeometry(frame);
    // QRect::right() is x + width - 1, hence the + 1. In template units the rightmost box ends at
    // 146 + 77 = 223 and with the margin of 6 needs 229 of the dialog's 230, so the dialog widens
    // only when a group has grown.
    right_edge = std::max(right_edge, frame.right() + 1 + units.Rect(0, 0, 6, 0).width());
  }
  if (right_edge > dialog.width()) dialog.setFixedSize(right_edge, dialog.height());
}

QString RangeMessage(std::int64_t lowest, std::int64_t highest) {
  return QStringLiteral("“请填入一个在%1和%2之间的整数。”").arg(lowest).arg(highest);
}

}  // namespace

CCommSettingsDlg::CCommSettingsDlg(const CommSettings& settings, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      settings_(settings) {
  setWindowTitle(QStringLiteral("通讯参数设置"));
  QFont dialog_font = QApplication::font(this);
  dialog_font.setPointSize(10);
  setFont(dialog_font);
  // The font must be set before this, since the dialog units are computed from it; the exchange
  // must follow, since it writes to the controls made here.
  BuildControls();
  DoDataExchange(false);
  // The first tab stop opens with its text selected, ready to be typed over.
  timeout_edit_->setFocus(Qt::TabFocusReason);
  timeout_edit_->selectAll();
}

// Controls are made in template order, so the tab chain follows it. Only the
// edit boxes and the push buttons take the focus by Tab.
void CCommSettingsDlg::BuildControls() {
  DialogUnits units(font());
  setFixedSize(units.Size(230, 160));
  std::vector<Placed> placed;

  QButtonGroup* group = nullptr;
  int next_group = 0;
  for (const Control& control : kTemplate) {
    if (control.starts_group) group = nullptr;
    const QString text = QString::fromUtf8(control.text);
    QWidget* widget = nullptr;
    switch (control.kind) {
      case Kind::kGroupBox:
        widget = new QGroupBox(text, this);
        break;
      case Kind::kLabel:
        widget = new QLabel(text, this);
        break;
      case Kind::kRadio: {
        auto* radio = new QRadioButton(text, this);
        radio->setFocusPolicy(Qt::ClickFocus);
        if (group == nullptr) {
          group = new QButtonGroup(this);  // exclusive: a click clears the others
          // The template meets its radio groups in the order of enum Group, so this running index
          // equals the enum's value: protocol 0, port 1, up to parity 5. Reordering one without
          // the other would tie a setting to the wrong buttons.
          groups_[static_cast<std::size_t>(next_group++)] = group;
        }
        // The id is the number of buttons already in the group, which makes it the setting's
        // index: among the baud rates 1200 gets 0, 9600 gets 3 and 115200 gets 7.
        group->addButton(radio, static_cast<int>(group->buttons().size()));
        widget = radio;
        break;
      }
      case Kind::kEdit: {
        auto* edit = new QLineEdit(this);
        (control.id == kTimeoutEdit ? timeout_edit_ : delay_edit_) = edit;
        widget = edit;
        break;
      }
      case Kind::kDefaultButton:
      case Kind::kButton: {
        auto* button = new QPushButton(text, this);
        button->setDefault(control.kind == Kind::kDefaultButton);
        // accept is virtual, so the OK button reaches this class's override with its checks,
        // though the pointer names QDialog's.
        connect(button, &QPushButton::clicked, this,
                control.id == 1 ? &QDialog::accept : &QDialog::reject);
        widget = button;
        break;
      }
    }
    if (control.id != 0) widget->setObjectName(QString::number(control.id));
    QRect place = units.Rect(control.x, control.y, control.width, control.height);
    // A font wider than the template's may need more room for a caption; the
    // controls to the right stay where they are and keep their clicks.
    if (control.kind == Kind::kRadio || control.kind == Kind::kLabel) {
      place.setWidth(std::max(place.width(), widget->sizeHint().width()));
    }
    widget->setGeometry(place);
    placed.push_back({&control, widget});
  }
  // Runs after the loop because a group box precedes its buttons in the template, before their
  // final widths are known.
  KeepCaptionsInsideTheirGroups(*this, units, placed);
}


// Saving takes the radio indexes first, then stops at the first edit box that fails, so the user
// gets one message at a time. A failed save can leave settings_ partly updated; the next OK reads
// the controls again.
bool CCommSettingsDlg::DoDataExchange(bool save) {
  ExchangeRadio(save, kBaudrate, &settings_.baudrate);
  ExchangeRadio(save, kBytesize, &settings_.bytesize);
  ExchangeRadio(save, kParity, &settings_.parity);
  ExchangeRadio(save, kPort, &settings_.port);
  ExchangeRadio(save, kProtocol, &settings_.protocol);
  ExchangeRadio(save, kStopbits, &settings_.stopbits);
  if (!save) {
    timeout_edit_->setText(QString::number(settings_.timeout));
    delay_edit_->setText(QString::number(settings_.delay));
    return true;
  }
  return ReadTimeout() && ReadDelay();
}

// The index of the selected button, -1 when none is; a value outside the group
// selects none.
void CCommSettingsDlg::ExchangeRadio(bool save, Group group, std::int32_t* field) {
  QButtonGroup* buttons = groups_[group];
  if (save) {
    *field = buttons->checkedId();
    return;
  }
  buttons->setExclusive(false);  // an exclusive group cannot clear its last button
  for (QAbstractButton* button : buttons->buttons()) {
    button->setChecked(buttons->id(button) == *field);
  }
  // Left non-exclusive, the group would keep the previous button checked after a click on another.
  buttons->setExclusive(true);
}

bool CCommSettingsDlg::ReadTimeout() {
  std::optional<std::int64_t> value =
      ReadDialogInteger(timeout_edit_->text().toStdString(), DialogIntegerKind::kSigned);
  if (!value) {
    Refuse(timeout_edit_, QStringLiteral("请键入一个整数。"));
    return false;
  }
  // The range is tested in 64 bits before narrowing, so the cast below cannot change the value,
  // and a refused number leaves the field as it was.
  if (*value < kLowest || *value > kHighest) {
    Refuse(timeout_edit_, RangeMessage(kLowest, kHighest));
    return false;
  }
  settings_.timeout = static_cast<std::int32_t>(*value);
  return true;
}

// Takes the same steps as ReadTimeout, but parses as unsigned and has its own message for text
// that yields no value.
bool CCommSettingsDlg::ReadDelay() {
  std::optional<std::int64_t> value =
      ReadDialogInteger(delay_edit_->text().toStdString(), DialogIntegerKind::kUnsigned);
  if (!value) {
    Refuse(delay_edit_, QStringLiteral("“请填入一个正整数。”"));
    return false;
  }
  if (*value < kLowest || *value > kHighest) {
    Refuse(delay_edit_, RangeMessage(kLowest, kHighest));
    return false;
  }
  settings_.delay = static_cast<std::uint32_t>(*value);
  return true;
}

// Focus and selection are set after the message, so that the next key typed replaces the refused
// text.
void CCommSettingsDlg::Refuse(QLineEdit* edit, const QString& message) {
  ShowSettingsMessage(this, message);
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
}

void CCommSettingsDlg::accept() {
  if (DoDataExchange(true)) QDialog::accept();
}

void CCommSettingsDlg::SetPortNotes(const std::array<QString, 6>& notes) {
  const QList<QAbstractButton*> ports = groups_[kPort]->buttons();
  // The buttons come in the order they were added, so notes[0] goes to COM1 and notes[5] to COM6.
  for (int index = 0; index < ports.size() && index < 6; ++index) ports[index]->setToolTip(notes[index]);
}

QString CCommSettingsDlg::PortNote(int index) const {
  const QList<QAbstractButton*> ports = groups_[kPort]->buttons();
  return index >= 0 && index < ports.size() ? ports[index]->toolTip() : QString();
}

bool RunCommSettingsDialog(QWidget* owner, CommSettings* settings,
                           const std::function<void(CCommSettingsDlg&)>& prepare) {
  CCommSettingsDlg dialog(*settings, owner);
  // An empty function is skipped, since calling one would throw.
  if (prepare) prepare(dialog);
  // Closing the window counts as a rejection in QDialog, so that too leaves *settings untouched.
  if (dialog.exec() != QDialog::Accepted) return false;
  *settings = dialog.Settings();
  return true;
}

}  // namespace pqv
