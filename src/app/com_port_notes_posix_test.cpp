// The 通讯参数 dialog's line for each COM name: its device, and whether that is
// present with the name the system gives it.
#include "app/com_port_notes.h"

#include <gtest/gtest.h>

#include "core/testing/temp_folder.h"
#include "serial/testing/test_host.h"
#include "settings/comm_settings_dialog.h"

namespace pqv {
namespace {

using test::ScopedEnv;
using test::TempFolder;

TEST(ComPortNotes, NameEachComNamesDeviceAndWhetherItIsThere) {
  TempFolder config;
  config.Write("Orvantis/pqv120-ports.conf",
               "COM1=/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0\nCOM3=/dev/pqv120-unplugged\n");
  ScopedEnv xdg("XDG_CONFIG_HOME", config.Path().c_str());
  std::vector<std::unique_ptr<ScopedEnv>> unset;
  for (int n = 1; n <= 6; ++n) unset.push_back(std::make_unique<ScopedEnv>("PQV120_COM" + std::to_string(n), nullptr));
  ScopedEnv simulator("PQV120_COM6", config.Path().c_str());  // a folder: it is there

  const std::vector<SerialDevice> present = {
      {.path = "/dev/ttyUSB0",
       .stable_name = "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0",
       .maker = "QinHeng Electronics",
       .product = "CH340 serial converter",
       .usb = true},
  };
  const std::array<QString, 6> notes = ComPortNotes(present);
  EXPECT_EQ(notes[0], "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0: QinHeng Electronics CH340 serial converter");
  EXPECT_EQ(notes[2], QString("/dev/pqv120-unplugged: 目前没有这个设备"));
  EXPECT_EQ(notes[5], QString::fromStdString(config.Path()) + ": 设备存在\n(环境变量PQV120_COM6)");

  // Beside the buttons of the dialog.
  CCommSettingsDlg dialog(CommSettings{});
  dialog.SetPortNotes(notes);
  EXPECT_EQ(dialog.PortNote(0), notes[0]);
  EXPECT_EQ(dialog.PortNote(5), notes[5]);
}

}  // namespace
}  // namespace pqv
