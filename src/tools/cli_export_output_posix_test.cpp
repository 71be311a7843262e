// Ctrl-C during pqv120-cli export: the export stops, its temporary files go,
// and OUT is as it was.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "core/testing/child_process.h"
#include "core/testing/temp_folder.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;

// Interrupts a long export at the moment its temporary folder shows up beside the output.
// HasTemporaryFolder is used twice: first to time the signal, then to prove that the cleanup took
// place.
bool HasTemporaryFolder(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(".site.dxf.pqv120-")) return true;
  }
  return false;
}

TEST(CliExportOutputPosix, CtrlCWhileWritingLeavesOutAsItWasAndNothingElse) {
  test::TempFolder dir;
  std::string lines;
  // About 17 MB of points, to keep the export busy long enough for the polling below to catch it
  // at work.
  for (int i = 0; i < 400000; ++i) {
    lines += "P" + std::to_string(i) + ",TREE," + std::to_string(500000 + i) + ".000,3500000.000,10.000\r\n";
  }
  dir.Write("big.txt", lines);
  dir.Write("site.dxf", "an earlier drawing");
  test::ChildProcess cli(PQV120_CLI, {"export", "dxf", dir / "big.txt", "-o", dir / "site.dxf"});
  const auto give_up = std::chrono::steady_clock::now() + 20s;
  while (!HasTemporaryFolder(dir.Path()) && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(5ms);
  }
  // A signal sent before writing began would leave the old drawing untouched in any case and prove
  // nothing.
  ASSERT_TRUE(HasTemporaryFolder(dir.Path())) << "the export never began to write";
  cli.Signal(SIGINT);
  EXPECT_EQ(cli.Finish(20s), 128 + SIGINT) << cli.Err();
  EXPECT_NE(cli.Err().find("导出已取消, 原有的文件没有改动。"), std::string::npos) << cli.Err();
  EXPECT_EQ(dir.Read("site.dxf"), "an earlier drawing");
  EXPECT_FALSE(HasTemporaryFolder(dir.Path()));
}

}  // namespace
}  // namespace pqv
