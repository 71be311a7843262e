// pqv120-cli ports with USB adapters in umockdev's simulated device tree: the
// list with names, makers, by-id links and the COM names mapped to them, and
// --watch hearing adapters come and go.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

#include "core/testing/temp_folder.h"
#include "serial/testing/mock_adapters.h"
#include "core/testing/child_process.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::kCh340;
using test::kFtdi;
using test::kPl2303;
using test::MockDeviceTree;
using test::TempFolder;

class CliPortsUdevTest : public ::testing::Test {
 protected:
  // Points the child at the test's own configuration folder and empties the six port variables,
  // which would otherwise come before the mapping under test.
  std::vector<std::string> Environment() const {
    std::vector<std::string> env = {"XDG_CONFIG_HOME=" + config_.Path()};
    for (int n = 1; n <= 6; ++n) env.push_back("PQV120_COM" + std::to_string(n) + "=");
    return env;
  }

  TempFolder config_;
  MockDeviceTree tree_;
};

TEST_F(CliPortsUdevTest, ListsEachAdapterWithItsNamesAndTheComNamesThatOpenIt) {
  tree_.AddBuiltInPorts();
  tree_.Plug(kCh340);
  tree_.Plug(kFtdi);
  // COM1 is mapped by the link and COM2 by the device path; the arrows expected below show that
  // both find their port. COM3 names a device that is not there.
  config_.Write("Orvantis/pqv120-ports.conf", "COM1=" + kFtdi.by_id + "\nCOM2=/dev/ttyUSB0\nCOM3=/dev/pqv120-gone\n");
  ChildProcess cli(PQV120_CLI, {"ports"}, Environment());
  ASSERT_EQ(cli.Finish(10s), 0) << cli.Err();
  // COM4 has no mapping, so it falls back to /dev/ttyS3: the number in the name less one.
  const std::string expected =
      "Serial ports present:\n"
      "  /dev/ttyUSB0  QinHeng Electronics CH340 serial converter  <- COM2\n"
      "      /dev/serial/by-id/usb-1a86_USB_Serial-if00-port0\n"
      "      USB 1a86:7523, driver ch341\n"
      "  /dev/ttyUSB2  Future Technology Devices International, Ltd FT232 Serial (UART) IC  <- COM1\n"
      "      /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0\n"
      "      USB 0403:6001, serial A50285BI, driver ftdi_sio\n"
      "  /dev/ttyS0\n"
      "      driver serial\n"
      "\n"
      "COM names (mapping file: " + config_ / "Orvantis/pqv120-ports.conf" + "):\n"
      "  COM1 = " + kFtdi.by_id + "  (mapped)\n"
      "  COM2 = /dev/ttyUSB0  (mapped)\n"
      "  COM3 = /dev/pqv120-gone  (mapped, not present)\n"
      "  COM4 = /dev/ttyS3  (default, not present)\n";
  // Compares the start of the output alone; the lines for COM5 and COM6 come after it and are not
  // judged.
  EXPECT_EQ(cli.Out().substr(0, expected.size()), expected);
}

TEST_F(CliPortsUdevTest, WatchGivesALineForEachAdapterThatComesOrGoes) {
  // Plugged before the start, so that it stands in the first list and can be seen to go later.
  tree_.Plug(kPl2303);
  ChildProcess cli(PQV120_CLI, {"ports", "--watch"}, Environment());
  EXPECT_EQ(cli.ReadLine(10s), "Serial ports present:");
  EXPECT_EQ(cli.ReadLine(5s), "  /dev/ttyUSB1  Prolific Technology, Inc. PL2303 Serial Port / Mobile Action MA-8910P");
  // Reads past the rest of the list. An empty line does not end the wait by itself, since
  // kWatching begins with one.
  for (std::string line; (line = cli.ReadLine(5s)).rfind("Watching", 0) != 0;) {
    ASSERT_FALSE(line.empty() && !cli.Started());
  }
  // Plugged only once "Watching" is read; earlier, the adapter might land in the first list and
  // give no "+" line.
  tree_.Plug(kCh340);
  EXPECT_EQ(cli.ReadLine(5s), "+ /dev/ttyUSB0  QinHeng Electronics CH340 serial converter");
  EXPECT_EQ(cli.ReadLine(5s), "      /dev/serial/by-id/usb-1a86_USB_Serial-if00-port0");
  EXPECT_EQ(cli.ReadLine(5s), "      USB 1a86:7523, driver ch341");
  tree_.Unplug(kPl2303);
  EXPECT_EQ(cli.ReadLine(5s), "- /dev/ttyUSB1  Prolific Technology, Inc. PL2303 Serial Port / Mobile Action MA-8910P");
  // What Ctrl-C sends. It is the normal end of --watch, so the status is 0 and not 128 + the
  // signal.
  cli.Signal(SIGINT);
  EXPECT_EQ(cli.Finish(10s), 0) << cli.Err();
}

TEST_F(CliPortsUdevTest, AMissingPortOffersTheOneAdapterPresentAndOpensNoOther) {
  tree_.Plug(kCh340);
  config_.Write("Orvantis/pqv120-ports.conf", "COM1=/dev/pqv120-unplugged\n");
  // --yes keeps the child from waiting for Enter after its message, which would hold the test
  // until the time-out.
  ChildProcess cli(PQV120_CLI, {"download", "--mode", "3", "--yes", "--no-archive", "--port", "COM1"}, Environment());
  EXPECT_EQ(cli.Finish(20s), 1);
  EXPECT_NE(cli.Err().find("COM1: the device is not there\n"), std::string::npos) << cli.Err();
  EXPECT_NE(cli.Err().find("USB serial ports present: QinHeng Electronics CH340 serial converter (/dev/ttyUSB0)\n"
                           "To open it as COM1, choose it in the window's menu “通讯” under “串口映射” "
                           "(command line: pqv120-cli ports set COM1 /dev/serial/by-id/usb-1a86_USB_Serial-if00-port0)."),
            std::string::npos)
      << cli.Err();
  // The message only offers a mapping; the file must still hold the bytes written above.
  EXPECT_EQ(config_.Read("Orvantis/pqv120-ports.conf"), "COM1=/dev/pqv120-unplugged\n") << "nothing mapped by itself";
}

}  // namespace
}  // namespace pqv
