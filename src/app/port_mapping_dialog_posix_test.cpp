/*
 * Drives the port mapping dialog through its real widgets, with a mapping file in a temporary
 * folder. The fixture's lister returns a copy of devices_ and counts its calls in listed_, so a
 * test plugs in a device by appending to devices_ and then causing a refresh or a watch event.
 * Warnings block inside accept, so a timer has to answer them from within their own event loop.
 * The last test goes through RunPortMappingDialog instead, with the system's lister and watch.
 */
#include "app/port_mapping_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <ostream>

#include "core/testing/temp_folder.h"
#include "serial/testing/test_host.h"

// Readable failures.
static void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace pqv {
namespace {

using test::ScopedEnv;
using test::TempFolder;

const std::string kById = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
// The description expected for the first entry of devices_; it has to change along with that
// entry's fields.
const QString kFtdiAbout = "FTDI FT232R USB UART (USB 0403:6001, serial A50285BI, driver ftdi_sio)";

// Answers every message box that opens with OK, keeping "title|text" of each.
class MessageBoxAnswerer {
 public:
  // Has to exist before the call that opens a box, since that call returns only once the box is
  // closed. The timer fires every 10 ms, also in the box's own event loop.
  MessageBoxAnswerer() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        // Boxes not on the screen are passed over, so one already closed is not noted twice.
        if (!box || !box->isVisible()) continue;
        answered.push_back(box->windowTitle() + "|" + box->text());
        box->accept();
      }
    });
    timer_.start();
  }
  QStringList answered;

 private:
  QTimer timer_;
};

class PortMappingDialogTest : public ::testing::Test {
 protected:
  PortMappingDialogTest() {
    // The environment's port variables would add their notes.
    for (int n = 1; n <= 6; ++n) unset_.push_back(std::make_unique<ScopedEnv>("PQV120_COM" + std::to_string(n), nullptr));
  }

  // No watch is given, so such a dialog lists the devices once when it is made and then once per
  // refresh.
  std::unique_ptr<PortMappingDialog> MakeDialog() {
    return std::make_unique<PortMappingDialog>(path_, [this] {
      ++listed_;
      return devices_;
    });
  }
  static QPushButton* Button(QDialog& dialog, QDialogButtonBox::StandardButton which) {
    return dialog.findChild<QDialogButtonBox*>()->button(which);
  }

  // A test can still set one of these variables for itself, as the first test does with
  // PQV120_COM6.
  std::vector<std::unique_ptr<ScopedEnv>> unset_;
  TempFolder folder_;
  // Initialised from folder_, so it has to stay declared after it.
  const std::string path_ = folder_ / "Orvantis/pqv120-ports.conf";
  // One device with a stable name and one without, to cover both forms of the list text.
  std::vector<SerialDevice> devices_ = {
      {.path = "/dev/ttyUSB0", .stable_name = kById, .maker = "FTDI", .product = "FT232R USB UART",
       .driver = "ftdi_sio", .vendor_id = "0403", .product_id = "6001", .serial_number = "A50285BI", .usb = true},
      {.path = "/dev/ttyS0", .driver = "serial"},
  };
  int listed_ = 0;
};

TEST_F(PortMappingDialogTest, ShowsTheMappingAndTheDevicesPresent) {
  // COM1 is mapped by stable name to a device present, COM3 to one that is absent, and the others
  // are left at their defaults.
  folder_.Write("Orvantis/pqv120-ports.conf", "COM1=" + kById + "\nCOM3=/dev/pqv120-unplugged\n");
  ScopedEnv simulator("PQV120_COM6", "/tmp/sim-line");
  auto dialog = MakeDialog();
  // isHidden asks for the label's own state; isVisible would be false in any case, as the dialog
  // is not shown here.
  EXPECT_TRUE(dialog->ProblemLabel()->isHidden());

  for (int index = 0; index < kComPortCount; ++index) {
    QComboBox* box = dialog->DeviceBox(index);
    ASSERT_EQ(box->count(), 2) << index;
    EXPECT_EQ(box->itemText(0), QString::fromStdString(kById) + " -> /dev/ttyUSB0    " + kFtdiAbout);
    EXPECT_EQ(box->itemData(0).toString().toStdString(), kById);
    EXPECT_EQ(box->itemText(1), "/dev/ttyS0    driver serial");
    EXPECT_TRUE(box->isEditable());
  }
  EXPECT_EQ(dialog->DeviceBox(0)->currentText().toStdString(), kById);
  // The line holds the stable name, so the note begins with the path it leads to now.
  EXPECT_EQ(dialog->AboutLabel(0)->text(), "-> /dev/ttyUSB0  " + kFtdiAbout);
  EXPECT_EQ(dialog->DeviceBox(1)->currentText(), "");
  EXPECT_EQ(dialog->DeviceBox(1)->lineEdit()->placeholderText(), "默认: /dev/ttyS1");
  EXPECT_EQ(dialog->AboutLabel(1)->text(), "使用默认设备 /dev/ttyS1");
  EXPECT_EQ(dialog->DeviceBox(2)->currentText(), "/dev/pqv120-unplugged");
  EXPECT_EQ(dialog->AboutLabel(2)->text(), "目前没有这个设备");
  // The variable's note is added to the row's usual text and does not replace it.
  EXPECT_EQ(dialog->AboutLabel(5)->text(),
            "使用默认设备 /dev/ttyS5\n注意: 环境变量PQV120_COM6已设置,优先使用 /tmp/sim-line");

  // Typing updates what the row says.
  dialog->DeviceBox(1)->setEditText("/dev/ttyS0");
  EXPECT_EQ(dialog->AboutLabel(1)->text(), "driver serial");
}

TEST_F(PortMappingDialogTest, ChoosingAndTypingThenOkSavesTheMapping) {
  folder_.Write("Orvantis/pqv120-ports.conf", "# mine\nCOM1=/dev/ttyS0\n");
  auto dialog = MakeDialog();
  dialog->show();
  // Chosen from the list: the line holds the path alone.
  QTest::keyClick(dialog->DeviceBox(1), Qt::Key_Down);
  // No item is current at first, so Down goes from index -1 to the first device, and the activated
  // handler replaces the item text with its data.
  EXPECT_EQ(dialog->DeviceBox(1)->currentText().toStdString(), kById);
  EXPECT_EQ(dialog->AboutLabel(1)->text(), "-> /dev/ttyUSB0  " + kFtdiAbout);
  // The spaces around the name are there to be trimmed by ChosenDevice.
  QTest::keyClicks(dialog->DeviceBox(3)->lineEdit(), "  /dev/ttyACM0 ");
  dialog->DeviceBox(0)->setEditText("");

  QTest::mouseClick(Button(*dialog, QDialogButtonBox::Ok), Qt::LeftButton);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_FALSE(dialog->isVisible());
  // The comment line survives, the emptied COM1 loses its line, and the two new ports, indexes 1
  // and 3, are written as COM2 and COM4.
  EXPECT_EQ(folder_.Read("Orvantis/pqv120-ports.conf"), "# mine\nCOM2=" + kById + "\nCOM4=/dev/ttyACM0\n");
}

TEST_F(PortMappingDialogTest, CancelLeavesTheMappingAlone) {
  const std::string original = "COM1=/dev/ttyS0\n";
  folder_.Write("Orvantis/pqv120-ports.conf", original);
  auto dialog = MakeDialog();
  dialog->show();
  // An edit is pending when Cancel is clicked, so an unwanted save would show in the file.
  dialog->DeviceBox(0)->setEditText("/dev/ttyUSB3");
  QTest::mouseClick(Button(*dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(folder_.Read("Orvantis/pqv120-ports.conf"), original);
}

TEST_F(PortMappingDialogTest, AnInvalidPathIsReportedAndTheDialogStaysOpen) {
  auto dialog = MakeDialog();
  dialog->show();
  dialog->DeviceBox(4)->setEditText("ttyUSB0");
  // Made before accept, which would otherwise wait in the warning for good.
  MessageBoxAnswerer answerer;
  dialog->accept();
  EXPECT_EQ(answerer.answered,
            QStringList{"PQV120|COM5: “ttyUSB0”不是有效的设备路径。请输入以 / 开头的完整路径,例如 /dev/ttyUSB0。"});
  EXPECT_TRUE(dialog->isVisible());
  // accept returned at the bad name, before SavePortMapping could create the file.
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(PortMappingDialogTest, AMappingThatCannotBeReadIsShownAndNotOverwritten) {
  // A folder where the file should be makes both the read and the save fail, without relying on
  // file permissions.
  folder_.MakeFolder("Orvantis/pqv120-ports.conf");
  auto dialog = MakeDialog();
  dialog->show();
  EXPECT_FALSE(dialog->ProblemLabel()->isHidden());
  EXPECT_TRUE(dialog->ProblemLabel()->text().startsWith("无法读取串口映射: " + QString::fromStdString(path_)))
      << dialog->ProblemLabel()->text().toStdString();
  dialog->DeviceBox(0)->setEditText("/dev/ttyUSB0");
  MessageBoxAnswerer answerer;
  dialog->accept();
  ASSERT_EQ(answerer.answered.size(), 1);
  EXPECT_TRUE(answerer.answered[0].startsWith("PQV120|无法保存串口映射。\n")) << answerer.answered[0].toStdString();
  EXPECT_TRUE(dialog->isVisible());
  // The folder is still there: the failed save did not put a file in its place.
  EXPECT_TRUE(std::filesystem::is_directory(path_));
}

TEST_F(PortMappingDialogTest, RefreshListsTheDevicesAgainAndKeepsWhatWasTyped) {
  auto dialog = MakeDialog();
  EXPECT_EQ(listed_, 1);
  // Typed before the device exists, so the refresh has to change the note while the text stays the
  // same.
  dialog->DeviceBox(0)->setEditText("/dev/pqv120-new-adapter");
  EXPECT_EQ(dialog->AboutLabel(0)->text(), "目前没有这个设备");

  devices_.push_back({.path = "/dev/pqv120-new-adapter", .maker = "Silicon Labs", .driver = "cp210x",
                      .vendor_id = "10c4", .product_id = "ea60", .usb = true});
  QTest::mouseClick(dialog->RefreshButton(), Qt::LeftButton);
  EXPECT_EQ(listed_, 2);
  EXPECT_EQ(dialog->DeviceBox(0)->count(), 3);
  EXPECT_EQ(dialog->DeviceBox(0)->currentText(), "/dev/pqv120-new-adapter");
  // This device has no stable name, so its note has no arrow and path in front.
  EXPECT_EQ(dialog->AboutLabel(0)->text(), "Silicon Labs (USB 10c4:ea60, driver cp210x)");
  EXPECT_EQ(dialog->DeviceBox(1)->currentText(), "");
}

// A watch whose descriptor a test makes readable, as udev's monitor becomes.
class PipeWatch : public PortWatch {
 public:
  explicit PipeWatch(int read_end) : read_end_(read_end) {}
  ~PipeWatch() override { close(read_end_); }
  // Takes one byte for each event. The byte has to be consumed, or the descriptor would stay
  // readable and the notifier would fire again and again. An empty pipe gives false.
  bool Wait(int) override {
    char byte;
    return read(read_end_, &byte, 1) == 1;
  }
  int Descriptor() const override { return read_end_; }

 private:
  int read_end_;
};

TEST_F(PortMappingDialogTest, ThePortsPresentAreFollowedWhileItIsOpen) {
  int ends[2];
  // Non-blocking, so that Wait returns at once when there is no byte, as the follower's Wait(0)
  // expects.
  ASSERT_EQ(pipe2(ends, O_NONBLOCK), 0);
  // The watch takes over ends[0] and closes it in its destructor; the test closes only ends[1].
  PortMappingDialog dialog(path_, [this] { ++listed_; return devices_; }, nullptr,
                           [&] { return std::make_unique<PipeWatch>(ends[0]); });
  EXPECT_EQ(dialog.DeviceBox(0)->count(), 2);
  dialog.DeviceBox(2)->setEditText("/dev/ttyACM7");

  devices_.push_back({.path = "/dev/ttyACM7", .maker = "Arduino", .usb = true});
  ASSERT_EQ(write(ends[1], "+", 1), 1);
  // Gives the notifier up to 200 times 10 ms, about two seconds, and stops as soon as the third
  // device is listed.
  for (int i = 0; i < 200 && dialog.DeviceBox(0)->count() != 3; ++i) QTest::qWait(10);
  EXPECT_EQ(dialog.DeviceBox(0)->count(), 3);
  EXPECT_EQ(dialog.DeviceBox(2)->currentText(), "/dev/ttyACM7");
  EXPECT_EQ(dialog.AboutLabel(2)->text(), "Arduino");

  // An event that changes nothing leaves the lists as they are.
  const int listed = listed_;
  ASSERT_EQ(write(ends[1], "+", 1), 1);
  for (int i = 0; i < 200 && listed_ == listed; ++i) QTest::qWait(10);
  EXPECT_EQ(dialog.DeviceBox(0)->count(), 3);
  close(ends[1]);
}

TEST_F(PortMappingDialogTest, RunEditsTheUsersOwnMapping) {
  // Leads RunPortMappingDialog to the test's folder, where the mapping is read back below.
  ScopedEnv config("XDG_CONFIG_HOME", folder_.Path().c_str());
  bool saw_dialog = false;
  // Queued beforehand, because RunPortMappingDialog blocks; it runs once the dialog's event loop
  // has started, and accept ends that loop.
  QTimer::singleShot(0, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<PortMappingDialog*>(widget);
      if (!dialog || !dialog->isVisible()) continue;
      saw_dialog = true;
      dialog->DeviceBox(1)->setEditText("/dev/ttyUSB0");
      dialog->accept();
    }
  });
  EXPECT_TRUE(RunPortMappingDialog(nullptr));
  EXPECT_TRUE(saw_dialog);
  PortMapping mapping;
  std::string reason;
  ASSERT_TRUE(LoadPortMapping(folder_ / "Orvantis/pqv120-ports.conf", &mapping, &reason)) << reason;
  EXPECT_EQ(mapping[1], "/dev/ttyUSB0");

  // The second run is cancelled, so the result has to be false although a mapping was saved
  // before.
  QTimer::singleShot(0, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<PortMappingDialog*>(widget); dialog && dialog->isVisible()) dialog->reject();
    }
  });
  EXPECT_FALSE(RunPortMappingDialog(nullptr));
}

}  // namespace
}  // namespace pqv
