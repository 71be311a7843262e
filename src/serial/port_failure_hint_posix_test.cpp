/*
 * Compares the failure text with the exact Chinese wording, so the tests rely on Speak choosing
 * Chinese without any set-up here. The first test goes through the errors with a device path that
 * does not exist, the second reads the group of a real file in a temporary folder, and the third
 * hands in lists of devices made up in the test. The system's reason is passed in as a fixed word,
 * which keeps the results apart from the messages of the machine they run on.
 */
#include "serial/port_failure_hint.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/testing/temp_folder.h"
#include "serial/com_port_names.h"

namespace pqv {
namespace {

TEST(PortOpenFailureDetail, NamesThePortWhyInChineseWhatToDoAndTheSystemsText) {
  struct Case {
    PortOpenError error;
    ComPortSource source;
    const char* detail;
  };
  // kMissing is tried with the default, the mapping and the environment as source, since its hint
  // alone depends on where the device came from.
  const Case cases[] = {
      {PortOpenError::kMissing, ComPortSource::kDefault,
       "COM3: 找不到该设备\n请检查数据线是否插好,并在“通讯”菜单中的“串口映射”里为COM3选择设备"
       "(命令行: pqv120-cli ports)。\n系统信息: REASON"},
      {PortOpenError::kMissing, ComPortSource::kMapping,
       "COM3: 找不到该设备\n请检查数据线是否插好,并在“通讯”菜单中的“串口映射”里为COM3选择设备"
       "(命令行: pqv120-cli ports)。\n系统信息: REASON"},
      // The mapping would not help: the environment comes first.
      {PortOpenError::kMissing, ComPortSource::kEnvironment,
       "COM3: 找不到该设备\n它由环境变量PQV120_COM3指定,请改正或清除该变量。\n系统信息: REASON"},
      // The group of a device that is not there is unknown: the usual one.
      {PortOpenError::kDenied, ComPortSource::kMapping,
       "COM3: 没有使用该设备的权限\n请把当前用户加入dialout组(sudo usermod -aG dialout $USER),"
       "然后注销并重新登录。\n系统信息: REASON"},
      {PortOpenError::kBusy, ComPortSource::kDefault,
       "COM3: 该设备正被其他程序或另一次传输占用\n请先关闭它,或等它结束。\n系统信息: REASON"},
      {PortOpenError::kOther, ComPortSource::kDefault, "COM3: 无法打开该设备\n系统信息: REASON"},
  };
  for (const Case& c : cases) {
    ComPortChoice choice{"/dev/pqv120-not-there", c.source};
    // No devices are passed, so the missing cases end without a line about adapters.
    EXPECT_EQ(PortOpenFailureDetail("COM3", choice, "REASON", c.error), c.detail)
        << static_cast<int>(c.error) << " " << static_cast<int>(c.source);
  }
}

TEST(PortOpenFailureDetail, PermissionHintNamesTheGroupThatOwnsTheDevice) {
  test::TempFolder folder;
  const std::string device = folder / "ttyUSB0";
  folder.Write("ttyUSB0", "");
  if (geteuid() == 0) {
    // Root's own files belong to root, which the hint never names.
    const group* other = getgrnam("dialout");
    // A small system may lack dialout, so tty is tried before the test is skipped.
    if (!other) other = getgrnam("tty");
    if (!other) GTEST_SKIP() << "no group to give the device to";
    // Only the group changes; the owner stays root.
    ASSERT_EQ(chown(device.c_str(), 0, other->gr_gid), 0);
  }
  struct stat info {};
  // The group a new file gets depends on the user and the folder, so it is read back instead of
  // assumed.
  ASSERT_EQ(stat(device.c_str(), &info), 0);
  const group* owner = getgrgid(info.st_gid);
  ASSERT_TRUE(owner);
  // Copied at once, because getgrgid may reuse its storage at the next lookup, which
  // DeviceOwnerGroup may make.
  const std::string name = owner->gr_name;
  EXPECT_EQ(DeviceOwnerGroup(device), name);
  const std::string detail =
      PortOpenFailureDetail("COM1", {device, ComPortSource::kMapping}, "REASON", PortOpenError::kDenied);
  // The group has to appear both in the sentence and in the command.
  EXPECT_NE(detail.find("加入" + name + "组(sudo usermod -aG " + name + " $USER)"), std::string::npos) << detail;
}

}  // namespace
}  // namespace pqv

namespace pqv {
namespace {

TEST(PortOpenFailureDetail, AMissingPortOffersTheAdaptersPresent) {
  // Has a stable name, which the suggested command must use in place of /dev/ttyUSB0.
  const SerialDevice ch340{.path = "/dev/ttyUSB0",
                           .stable_name = "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0",
                           .maker = "QinHeng Electronics",
                           .product = "USB Serial",
                           .usb = true};
  // Without a product, the maker alone is the name shown.
  const SerialDevice ftdi{.path = "/dev/ttyUSB1", .maker = "FTDI", .usb = true};
  const SerialDevice built_in{.path = "/dev/ttyS1", .driver = "serial"};
  const ComPortChoice missing{"/dev/ttyS0", ComPortSource::kDefault};
  const std::string head =
      "COM1: 找不到该设备\n请检查数据线是否插好,并在“通讯”菜单中的“串口映射”里为COM1选择设备"
      "(命令行: pqv120-cli ports)。\n";
  // Two devices are present but only one is a USB adapter, so the advice for a single adapter must
  // still appear.
  EXPECT_EQ(PortOpenFailureDetail("COM1", missing, "REASON", PortOpenError::kMissing, {built_in, ch340}),
            head +
                "现有 USB 串口: QinHeng Electronics USB Serial (/dev/ttyUSB0)\n"
                "要让COM1打开它, 请在“通讯”菜单中的“串口映射”里选择它(命令行: pqv120-cli ports set COM1 "
                "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0)。\n"
                "系统信息: REASON");
  // Several: listed, none singled out.
  EXPECT_EQ(PortOpenFailureDetail("COM1", missing, "REASON", PortOpenError::kMissing, {ch340, ftdi}),
            head + "现有 USB 串口: QinHeng Electronics USB Serial (/dev/ttyUSB0); FTDI (/dev/ttyUSB1)\n系统信息: REASON");
  // None, or a port named by the environment: nothing offered.
  EXPECT_EQ(PortOpenFailureDetail("COM1", missing, "REASON", PortOpenError::kMissing, {built_in}),
            head + "系统信息: REASON");
  // An adapter is present here, yet mapping the port to it would not override the environment.
  EXPECT_EQ(PortOpenFailureDetail("COM1", {"/dev/x", ComPortSource::kEnvironment}, "REASON",
                                  PortOpenError::kMissing, {ch340}),
            "COM1: 找不到该设备\n它由环境变量PQV120_COM1指定,请改正或清除该变量。\n系统信息: REASON");
}

}  // namespace
}  // namespace pqv
