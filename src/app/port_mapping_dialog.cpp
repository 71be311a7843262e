/*
 * Lets the user edit one device name per COM port and writes the names back to the mapping file.
 * The constructor loads the mapping, builds the rows, fills the lists and then puts the loaded
 * names in the lines. A refresh or a port event asks the lister again and leads to ShowDevices,
 * which keeps the typed text. Text changes lead to ShowAbout, which looks the name up in devices_.
 * ShowAbout and accept both read a row through ChosenDevice, so the note and the saved value come
 * from the same string.
 */
#include "app/port_mapping_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "app/port_follower.h"
#include "serial/com_port_names.h"
#include "serial/serial_port.h"

namespace pqv {
namespace {

QString FromBytes(const std::string& text) { return QString::fromStdString(text); }

// "STABLE NAME -> PATH  DESCRIPTION", as the device list shows a device.
QString ListText(const SerialDevice& device) {
  // A device without a stable name gives just its path and description, such as "/dev/ttyS0
  // driver serial".
  QString text = FromBytes(MappingNameOf(device));
  if (!device.stable_name.empty()) text += " -> " + FromBytes(device.path);
  const std::string about = DescribeSerialDevice(device);
  if (!about.empty()) text += "    " + FromBytes(about);
  return text;
}

}  // namespace

PortMappingDialog::PortMappingDialog(std::string mapping_path, DeviceLister list_devices, QWidget* parent,
                                     const WatchStarter& start_watch)
    : QDialog(parent), mapping_path_(std::move(mapping_path)), list_devices_(std::move(list_devices)) {
  setWindowTitle("串口映射");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("为每个通讯口选择一个串口设备,或输入设备的名字。留空则使用默认设备。\n"
                               "列表中带 -> 的名字(Linux 上 /dev/serial/by-id 下的链接, Windows 上适配器的标识)"
                               "在数据线换插到别的USB口后仍然有效。",
                               this));

  PortMapping mapping;
  std::string reason;
  problem_ = new QLabel(this);
  problem_->setWordWrap(true);
  // A failed read does not stop the dialog: the reason is shown above the rows, which are built
  // all the same.
  if (!LoadPortMapping(mapping_path_, &mapping, &reason)) {
    problem_->setText("无法读取串口映射: " + FromBytes(reason));
  }
  problem_->setVisible(!problem_->text().isEmpty());
  layout->addWidget(problem_);

  auto* grid = new QGridLayout;
  for (int index = 0; index < kComPortCount; ++index) {
    Row& row = rows_[index];
    row.loaded = mapping[index];
    row.box = new QComboBox(this);
    row.box->setEditable(true);
    row.box->setInsertPolicy(QComboBox::NoInsert);
    // Completing a path from the list's texts would pull the descriptions in.
    row.box->setCompleter(nullptr);
    row.box->setMinimumContentsLength(56);
    row.box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    row.box->lineEdit()->setPlaceholderText("默认: " + FromBytes(DefaultComDeviceName(index)));
    row.about = new QLabel(this);
    row.about->setWordWrap(true);
    auto* name = new QLabel(FromBytes(ComPortName(index)), this);
    name->setBuddy(row.box);
    // Each port takes two grid rows: COM3, index 2, has its box in row 4 and its note in row 5.
    grid->addWidget(name, 2 * index, 0);
    grid->addWidget(row.box, 2 * index, 1);
    grid->addWidget(row.about, 2 * index + 1, 1);
    // A device chosen from the list: the line keeps its path alone.
    connect(row.box, &QComboBox::activated, this, [this, index](int item) {
      // The item's data is the bare mapping name, without the arrow and description of its text.
      // Setting it changes the line, so the note follows through editTextChanged.
      rows_[index].box->setEditText(rows_[index].box->itemData(item).toString());
    });
    connect(row.box, &QComboBox::editTextChanged, this, [this, index] { ShowAbout(index); });
  }
  layout->addLayout(grid);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText("确定");
  buttons->button(QDialogButtonBox::Cancel)->setText("取消");
  refresh_ = buttons->addButton("刷新设备列表", QDialogButtonBox::ResetRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &PortMappingDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &PortMappingDialog::reject);
  connect(refresh_, &QPushButton::clicked, this, &PortMappingDialog::FillDeviceBoxes);
  auto* file = new QLabel("映射文件: " + FromBytes(mapping_path_), this);
  file->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(file);
  layout->addWidget(buttons);

  // The lists come first, so that devices_ is known when the loaded names go in and each change
  // updates its note. A port without a mapping causes no change here; ShowDevices has already
  // written its note.
  FillDeviceBoxes();
  for (int index = 0; index < kComPortCount; ++index) rows_[index].box->setEditText(FromBytes(mapping[index]));
  FollowPorts(start_watch);
}

// Called last in the constructor, since the callback compares with devices_ and refills the rows.
// start_watch is called once and not kept; the follower is a child of the dialog and goes with it.
void PortMappingDialog::FollowPorts(const WatchStarter& start_watch) {
  if (!start_watch) return;
  // Only a list that did change is shown anew: a box the user has open stays open.
  new PortFollower(start_watch(), [this] {
    if (!list_devices_) return;
    std::vector<SerialDevice> now = list_devices_();
    // Order and number count as well as names: the same devices in another order refill the lists,
    // while a changed description alone does not.
    auto same = [](const SerialDevice& a, const SerialDevice& b) {
      return a.path == b.path && a.stable_name == b.stable_name;
    };
    if (!std::equal(now.begin(), now.end(), devices_.begin(), devices_.end(), same)) ShowDevices(std::move(now));
  }, this);
}

// Refills the boxes without comparing, unlike the callback in FollowPorts. With no lister the
// lists become empty.
void PortMappingDialog::FillDeviceBoxes() {
  ShowDevices(list_devices_ ? list_devices_() : std::vector<SerialDevice>{});
}

void PortMappingDialog::ShowDevices(std::vector<SerialDevice> devices) {
  // Stored before the loop, because ShowAbout looks devices up in devices_.
  devices_ = std::move(devices);
  for (int index = 0; index < kComPortCount; ++index) {
    QComboBox* box = rows_[index].box;
    // Taken before clear, which empties the line along with the list.
    const QString typed = box->currentText();
    box->clear();
    for (const SerialDevice& device : devices_) box->addItem(ListText(device), FromBytes(MappingNameOf(device)));
    // No item is chosen (the first one added would be), and what the user
    // had in the line stays.
    box->setCurrentIndex(-1);
    box->setEditText(typed);
    // Called directly because an empty line with no devices to add never changes its text, and no
    // signal would write the note.
    ShowAbout(index);
  }
}

void PortMappingDialog::ShowAbout(int index) {
  const std::string chosen = ChosenDevice(index);
  QString about = "使用默认设备 " + FromBytes(DefaultComDeviceName(index));
  if (!chosen.empty()) {
    // This answer stands only if no listed device matches below, or the matching one has neither a
    // stable name nor a description.
    about = DevicePresent(chosen, devices_) ? "设备存在" : "目前没有这个设备";
    for (const SerialDevice& device : devices_) {
      // Either name finds the device, so a typed /dev/ttyUSB0 gets the same note as its by-id
      // link. An empty stable_name cannot match, as chosen is not empty here.
      if (chosen != device.path && chosen != device.stable_name) continue;
      QString said = FromBytes(DescribeSerialDevice(device));
      if (!device.stable_name.empty()) said = "-> " + FromBytes(device.path) + (said.isEmpty() ? "" : "  ") + said;
      if (!said.isEmpty()) about = said;
      break;
    }
  }
  // The environment comes before the mapping (the simulator attaches so).
  const std::string variable = "PQV120_" + ComPortName(index);
  // A variable that is set but empty counts as not set. Index 5 asks for PQV120_COM6.
  if (const char* value = std::getenv(variable.c_str()); value && *value) {
    about += "\n注意: 环境变量" + FromBytes(variable) + "已设置,优先使用 " + FromBytes(value);
  }
  rows_[index].about->setText(about);
}

std::string PortMappingDialog::ChosenDevice(int index) const {
  const Row& row = rows_[index];
  // Compared as converted, trimmed text, so spaces added around the loaded name do not count as a
  // change.
  const QString text = row.box->currentText().trimmed();
  // Unchanged: the bytes as read, also those that are not UTF-8.
  if (text == FromBytes(row.loaded).trimmed()) return row.loaded;
  return text.toStdString();
}

void PortMappingDialog::accept() {
  PortMapping mapping;
  for (int index = 0; index < kComPortCount; ++index) {
    // All rows are checked before anything is saved: the first bad name ends the loop with the
    // file untouched. An empty name skips the check, as it stands for the default device.
    mapping[index] = ChosenDevice(index);
    std::string problem;
    if (!mapping[index].empty() && !CheckMappedDevice(mapping[index], &problem)) {
      QMessageBox::warning(this, "PQV120",
                           FromBytes(ComPortName(index)) + ": “" + FromBytes(mapping[index]) +
                               "”不是有效的设备路径。" + QString::fromStdString(MappedDeviceAdvice()));
      rows_[index].box->setFocus();
      return;
    }
  }
  std::string reason;
  if (!SavePortMapping(mapping_path_, mapping, &reason)) {
    QMessageBox::warning(this, "PQV120", "无法保存串口映射。\n" + FromBytes(reason));
    return;
  }
  // Reached only after a successful save, which is what lets RunPortMappingDialog take Accepted to
  // mean saved.
  QDialog::accept();
}

bool RunPortMappingDialog(QWidget* owner) {
  // exec runs an event loop of its own, in which the follower's notifier or timer keeps working
  // while the caller waits.
  PortMappingDialog dialog(PortMappingPath(), [] { return ListSerialDevices(); }, owner, PortFollower::SystemWatch);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace pqv
