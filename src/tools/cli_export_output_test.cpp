// pqv120-cli export and what it writes over: a regular file, or nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/testing/child_process.h"
#include "core/testing/temp_folder.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;

// Exports two points with the client and checks what stands at the output path afterwards. SetUp
// writes these lines as the input for each test, and Export runs the client on them and hands back
// status and messages. One test gives outputs that must be refused, the other outputs that must be
// created.
const std::string kLines = "K1,TREE,500000.000,3500000.000,10.000\r\nK2,,500010.000,3500020.000,11.000\r\n";

struct CliRun {
  // Stays -1 until the child's status is stored, so an unfilled run does not look like success.
  int exit_code = -1;
  std::string err;
};

class CliExportOutput : public testing::Test {
 protected:
  void SetUp() override { dir_.Write("site.txt", kLines); }
  CliRun Export(const std::string& format, const std::string& out) {
    test::ChildProcess cli(PQV120_CLI, {"export", format, dir_ / "site.txt", "-o", out});
    CliRun run;
    run.exit_code = cli.Finish(20s);
    run.err = cli.Err();
    return run;
  }
  test::TempFolder dir_;
};

TEST_F(CliExportOutput, AFolderOrALinkToOneIsRefusedAndKeepsEverythingInIt) {
  dir_.Write("field/day1.txt", kLines);
  dir_.Write("field/old/day0.shp", "earlier");
  std::vector<std::string> outs = {dir_ / "field", dir_ / "field/"};
  // Links are tried only where the system lets the test make them.
  if (dir_.TryLink("field-link", dir_ / "field")) {
    outs.push_back(dir_ / "field-link");
    outs.push_back(dir_ / "field-link/");
  }
  std::error_code ignored;
  // The overload with an error code does not throw, so a system without /dev/null just skips this
  // case.
  if (std::filesystem::is_character_file("/dev/null", ignored)) outs.push_back("/dev/null");
  for (const std::string format : {"csv", "shp", "dxf"}) {
    for (const std::string& out : outs) {
      CliRun run = Export(format, out);
      EXPECT_EQ(run.exit_code, 1) << format << " " << out << ": " << run.err;
      EXPECT_NE(run.err.find("pqv120-cli export: cannot write " + out + ": "), std::string::npos)
          << run.err;
    }
  }
  EXPECT_EQ(dir_.Read("field/day1.txt"), kLines);
  EXPECT_EQ(dir_.Read("field/old/day0.shp"), "earlier");
}

TEST_F(CliExportOutput, TheFileIsWrittenAsNamedAndTheShapefileGetsItsEndings) {
  CliRun csv = Export("csv", dir_ / "points.txt");
  EXPECT_EQ(csv.exit_code, 0) << csv.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / "points.txt"));
  // The slash binds tighter than the plus, so the path is joined first, with the LF already on its
  // end.
  EXPECT_NE(csv.err.find("2 points written to " + dir_ / "points.txt\n"), std::string::npos)
      << csv.err;

  CliRun shp = Export("shp", dir_ / "survey");
  EXPECT_EQ(shp.exit_code, 0) << shp.err;
  EXPECT_NE(shp.err.find("2 points written to " + dir_ / "survey.shp, "), std::string::npos)
      << shp.err;
  for (const char* ending : {".shp", ".shx", ".dbf", ".cpg"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / ("survey" + std::string(ending)))) << ending;
  }
  // The name given is only the stem of the four files; nothing may be written under the bare name.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "survey"));
}

}  // namespace
}  // namespace pqv
