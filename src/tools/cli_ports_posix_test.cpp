// pqv120-cli ports end to end, on a fake device tree and a configuration
// folder of the test's own.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/testing/child_process.h"
#include "core/testing/temp_folder.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::TempFolder;

class CliPortsTest : public ::testing::Test {
 protected:
  // The test's configuration folder, and none of the environment's port
  // variables (an empty one counts as not set) unless given.
  std::vector<std::string> Environment(const std::vector<std::string>& extra = {}) const {
    std::vector<std::string> env = extra;
    env.push_back("XDG_CONFIG_HOME=" + config_.Path());
    for (int n = 1; n <= 6; ++n) env.push_back("PQV120_COM" + std::to_string(n) + "=");
    return env;
  }

  // Runs pqv120-cli ports with the arguments; returns the exit status.
  int Run(const std::vector<std::string>& args, const std::vector<std::string>& extra_env = {}) {
    std::vector<std::string> all = {"ports"};
    all.insert(all.end(), args.begin(), args.end());
    ChildProcess cli(PQV120_CLI, all, Environment(extra_env));
    int status = cli.Finish(10s);
    out_ = cli.Out();
    err_ = cli.Err();
    return status;
  }

  std::string MappingFile() const { return config_.Read("Orvantis/pqv120-ports.conf"); }
  bool MappingFileExists() const { return std::filesystem::exists(config_ / "Orvantis/pqv120-ports.conf"); }

  TempFolder config_;
  std::string out_, err_;
};

TEST_F(CliPortsTest, ListsTheDevicesAndWhatEachComNameOpens) {
  TempFolder root;
  root.Write("dev/ttyUSB0", "");
  root.Write("dev/ttyS0", "");
  root.Link("dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "../../ttyUSB0");
  const std::string port = "sys/devices/usb1/1-1/1-1:1.0/ttyUSB0";
  root.MakeFolder(port + "/tty/ttyUSB0");
  root.Link("sys/class/tty/ttyUSB0", root / (port + "/tty/ttyUSB0"));
  root.Link(port + "/tty/ttyUSB0/device", root / port);
  root.MakeFolder("sys/bus/usb-serial/drivers/ftdi_sio");
  root.Link(port + "/driver", root / "sys/bus/usb-serial/drivers/ftdi_sio");
  root.Write("sys/devices/usb1/1-1/idVendor", "0403\n");
  root.Write("sys/devices/usb1/1-1/idProduct", "6001\n");
  root.Write("sys/devices/usb1/1-1/manufacturer", "FTDI\n");
  root.Write("sys/devices/usb1/1-1/product", "FT232R USB UART\n");
  // A placeholder without a UART.
  root.Write("sys/class/tty/ttyS0/type", "0\n");

  const std::string by_id = root / "dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
  config_.Write("Orvantis/pqv120-ports.conf", "COM1=" + by_id + "\nCOM2=/dev/pqv120-unplugged\n");
  ASSERT_EQ(Run({"--dev-root", root / "dev", "--sys-root", root / "sys"},
                {"PQV120_COM3=" + root / "dev/ttyUSB0"}),
            0)
      << err_;
  const std::string about = "      FTDI FT232R USB UART (USB 0403:6001, driver ftdi_sio)\n";
  const std::string expected =
      "Serial devices present:\n"
      "  " + by_id + " -> " + root / "dev/ttyUSB0" + "\n" + about +
      "  " + root / "dev/ttyUSB0" + "\n" + about +
      "\n"
      "COM names (mapping file: " + config_ / "Orvantis/pqv120-ports.conf" + "):\n"
      "  COM1 = " + by_id + "  (mapped)\n"
      "  COM2 = /dev/pqv120-unplugged  (mapped, not present)\n"
      "  COM3 = " + root / "dev/ttyUSB0" + "  (from PQV120_COM3)\n"
      "  COM4 = /dev/ttyS3  (default";
  EXPECT_EQ(out_.substr(0, expected.size()), expected);
  EXPECT_NE(out_.find("\n  COM6 = /dev/ttyS5  (default"), std::string::npos) << out_;
  EXPECT_EQ(err_, "");

  // Nothing there at all.
  ASSERT_EQ(Run({"--dev-root", root / "none", "--sys-root", root / "none"}), 0) << err_;
  EXPECT_EQ(out_.rfind("Serial devices present:\n  none found\n\nCOM names", 0), 0u) << out_;
}

TEST_F(CliPortsTest, SetAndClearEditTheUsersMapping) {
  ASSERT_EQ(Run({"set", "com2", "/dev/pqv120-unplugged"}), 0) << err_;
  EXPECT_EQ(out_, "COM2 = /dev/pqv120-unplugged (" + config_ / "Orvantis/pqv120-ports.conf" + ")\n");
  EXPECT_EQ(err_, "pqv120-cli ports: note: /dev/pqv120-unplugged is not present now\n");
  EXPECT_EQ(MappingFile(),
            "# PQV120: the device that each of COM1 to COM6 opens, one line each as COMn=DEVICE.\n"
            "COM2=/dev/pqv120-unplugged\n");

  config_.Write("Orvantis/pqv120-ports.conf", "COM2=/dev/pqv120-unplugged\n# mine\nCOM5=/dev/null\n");
  ASSERT_EQ(Run({"set", "COM2", "/dev/null"}, {"PQV120_COM2=/dev/tty"}), 0) << err_;
  EXPECT_EQ(err_, "pqv120-cli ports: note: PQV120_COM2 is set and comes before the mapping\n");
  ASSERT_EQ(Run({"clear", "COM5"}), 0) << err_;
  EXPECT_EQ(out_, "COM5: mapping cleared (" + config_ / "Orvantis/pqv120-ports.conf" + ")\n");
  EXPECT_EQ(MappingFile(), "COM2=/dev/null\n# mine\n");
}

TEST_F(CliPortsTest, BadArgumentsChangeNothing) {
  const std::vector<std::string> usage_errors[] = {
      {"set"},          {"set", "COM1"},   {"set", "COM7", "/dev/ttyUSB0"}, {"set", "COM1", "ttyUSB0"},
      {"set", "COM1", ""}, {"set", "COM1", "/dev/a", "/dev/b"}, {"clear"}, {"clear", "COM0"},
      {"frob"},         {"--bogus"},       {"--dev-root"},
  };
  for (const auto& args : usage_errors) {
    EXPECT_EQ(Run(args), 2) << args.size() << " " << args[0];
    EXPECT_NE(err_.find("Usage: pqv120-cli ports"), std::string::npos) << err_;
    EXPECT_FALSE(MappingFileExists());
  }

  // A configuration folder that cannot be made: a file stands in its place.
  config_.Write("Orvantis", "not a folder");
  EXPECT_EQ(Run({"set", "COM1", "/dev/ttyUSB0"}), 1);
  EXPECT_EQ(err_.rfind("pqv120-cli ports: ", 0), 0u) << err_;
  EXPECT_EQ(config_.Read("Orvantis"), "not a folder");
}

}  // namespace
}  // namespace pqv
