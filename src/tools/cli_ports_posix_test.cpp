// pqv120-cli ports end to end: its mapping, in a configuration folder of the
// test's own (the list of ports is tested in cli_ports_umockdev_test.cpp).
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
    // The given variables stand in front of the blank ones. With PQV120_COM3 given, the list holds
    // that name twice, first with its value and then empty, and the tests expect the first to
    // count.
    std::vector<std::string> env = extra;
    env.push_back("XDG_CONFIG_HOME=" + config_.Path());
    for (int n = 1; n <= 6; ++n) env.push_back("PQV120_COM" + std::to_string(n) + "=");
    return env;
  }

  // Runs pqv120-cli ports with the arguments; returns the exit status.
  int Run(const std::vector<std::string>& args, const std::vector<std::string>& extra_env = {}) {
    // The sub-command goes in front, so the tests pass only what follows "ports".
    std::vector<std::string> all = {"ports"};
    all.insert(all.end(), args.begin(), args.end());
    ChildProcess cli(PQV120_CLI, all, Environment(extra_env));
    int status = cli.Finish(10s);
    // Each run replaces the output of the one before, so a test checks out_ and err_ before it
    // runs the program again.
    out_ = cli.Out();
    err_ = cli.Err();
    return status;
  }

  std::string MappingFile() const { return config_.Read("Orvantis/pqv120-ports.conf"); }
  bool MappingFileExists() const { return std::filesystem::exists(config_ / "Orvantis/pqv120-ports.conf"); }

  // The test framework makes a new fixture for each test, so each starts with a configuration
  // folder of its own and no mapping file.
  TempFolder config_;
  std::string out_, err_;
};

TEST_F(CliPortsTest, SetAndClearEditTheUsersMapping) {
  // The name is typed in small letters and comes back as COM2 in the message and in the file.
  ASSERT_EQ(Run({"set", "com2", "/dev/pqv120-unplugged"}), 0) << err_;
  EXPECT_EQ(out_, "COM2 = /dev/pqv120-unplugged (" + config_ / "Orvantis/pqv120-ports.conf" + ")\n");
  EXPECT_EQ(err_, "pqv120-cli ports: note: /dev/pqv120-unplugged is not present now\n");
  // A file made by the first save starts with a heading line.
  EXPECT_EQ(MappingFile(),
            "# PQV120: the device that each of COM1 to COM6 opens, one line each as COMn=DEVICE.\n"
            "COM2=/dev/pqv120-unplugged\n");

  // A file written by hand, with a comment between two mappings, shows what an edit leaves alone.
  config_.Write("Orvantis/pqv120-ports.conf", "COM2=/dev/pqv120-unplugged\n# mine\nCOM5=/dev/null\n");
  // /dev/null exists, so there is no note about a missing device and the one about the variable is
  // the whole of standard error.
  ASSERT_EQ(Run({"set", "COM2", "/dev/null"}, {"PQV120_COM2=/dev/tty"}), 0) << err_;
  EXPECT_EQ(err_, "pqv120-cli ports: note: PQV120_COM2 is set and comes before the mapping\n");
  ASSERT_EQ(Run({"clear", "COM5"}), 0) << err_;
  EXPECT_EQ(out_, "COM5: mapping cleared (" + config_ / "Orvantis/pqv120-ports.conf" + ")\n");
  // COM2 is changed in its place, the line of COM5 is gone and the user's comment stays. No
  // heading is added to a file that was already there.
  EXPECT_EQ(MappingFile(), "COM2=/dev/null\n# mine\n");
}

TEST_F(CliPortsTest, BadArgumentsChangeNothing) {
  const std::vector<std::string> usage_errors[] = {
      {"set"},          {"set", "COM1"},   {"set", "COM7", "/dev/ttyUSB0"}, {"set", "COM1", "ttyUSB0"},
      {"set", "COM1", ""}, {"set", "COM1", "/dev/a", "/dev/b"}, {"clear"}, {"clear", "COM0"},
      {"frob"},         {"--bogus"},       {"--watch", "clear", "COM1"},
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
