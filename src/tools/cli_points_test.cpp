// pqv120-cli points, export and import, run as a user would run them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/testing/child_process.h"
#include "core/testing/example_text.h"
#include "core/testing/temp_folder.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;

const std::string kExamples = PQV120_EXAMPLES;

// The exit code starts at -1, which no case expects, so a run that was never filled in cannot
// pass.
struct CliRun {
  int exit_code = -1;
  std::string out, err;
};

class CliPoints : public testing::Test {
 protected:
  // Waits for the program to end before taking its output, so both streams are complete when a
  // test looks at them.
  CliRun Run(const std::vector<std::string>& args) {
    test::ChildProcess cli(PQV120_CLI, args);
    CliRun run;
    run.exit_code = cli.Finish(20s);
    run.out = cli.Out();
    run.err = cli.Err();
    return run;
  }
  // gtest builds a new fixture for each test, so files written by one test do not reach another.
  test::TempFolder dir_;
};

TEST_F(CliPoints, TellsTheKindListsThePointsAndTheCheck) {
  CliRun angles = Run({"points", kExamples + "/tqx250-angles.download.txt"});
  EXPECT_EQ(angles.exit_code, 0) << angles.err;
  // rfind with position 0 matches at the start alone: the kind must be the first thing printed,
  // ahead of the table.
  EXPECT_EQ(angles.out.rfind("kind: angles (TQX200/250 angle and distance download): "
                             "12 observations (09F1) from 2 stations (02TP)\n"
                             "also fits: tqx250",
                             0),
            0u)
      << angles.out;
  // Pins the table's layout as well as the values: numbers stand to the right, two blanks part the
  // columns, and a Chinese character counts as two wide.
  EXPECT_NE(angles.out.find("  11  K3    导线点    5043.770  3530.215  49.362  station\n"),
            std::string::npos)
      << angles.out;
  EXPECT_NE(angles.out.find("check: 0 findings"), std::string::npos);

  // Read as coordinates, the observations are lines that give no point.
  CliRun as_coordinates =
      Run({"points", "--from", "tqx250", kExamples + "/tqx250-angles.download.txt"});
  // Lines that give no point are reported but are no failure, so the exit code stays 0 even with
  // 16 of them.
  EXPECT_EQ(as_coordinates.exit_code, 0);
  EXPECT_NE(as_coordinates.out.find("(--from)"), std::string::npos);
  EXPECT_NE(as_coordinates.out.find("  line 3: an angle and distance record"), std::string::npos)
      << as_coordinates.out;
  EXPECT_NE(as_coordinates.out.find("2 points, 16 lines that give none"), std::string::npos);

  dir_.Write("twice.txt", "A,C,1,1,1\r\nB,C,2,2,2\r\nA,C,5,5,1\r\n");
  CliRun twice = Run({"points", dir_ / "twice.txt"});
  EXPECT_NE(twice.out.find("check: 1 finding\n  A (lines 1, 3) stands in 2 places"),
            std::string::npos)
      << twice.out;
}

TEST_F(CliPoints, RefusalsExitNonZeroAndSayWhatToDo) {
  dir_.Write("title.txt", "just a title\r\n");
  // Each row is one run: its arguments, the exit code, and a piece of the error text that tells
  // the user what to change. Code 2 stands for refused arguments, 1 for arguments that parse but
  // whose input, file or coordinate system will not do.
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* hint;
  } cases[] = {
      {{"points", dir_ / "title.txt"}, 1, "Name the kind with --from KIND"},
      {{"points", "--from", "tqx100", kExamples + "/ortiq-coordinates.txt"}, 1,
       "gives no point as tqx100"},
      {{"points", "--from", "tqx999"}, 2, "unknown KIND 'tqx999'"},
      {{"points", dir_ / "missing.txt"}, 1, "cannot read"},
      {{"export", "kml", kExamples + "/ortiq-coordinates.txt", "-o", dir_ / "site.kml"}, 1,
       "--crs EPSG:N"},
      {{"export", "dxf", kExamples + "/ortiq-coordinates.txt"}, 2, "-o OUT is missing"},
      {{"export", "pdf", "-o", dir_ / "x"}, 2, "unknown FORMAT 'pdf'"},
      {{"export", "dxf", "-o", dir_ / "x", "--crs", "4547"}, 2, "is not of the form EPSG:N"},
      {{"export", "dxf", "-o", dir_ / "x", "--columns", "P,N"}, 2, "are for csv"},
      {{"export", "csv", "-o", dir_ / "x", "--columns", "P,X"}, 2, "unknown column 'X'"},
      {{"export", "dat", "-o", dir_ / "x", "--encoding", "gbk"}, 2, "are for csv"},
      {{"export", "csv", "-o", dir_ / "x", "--encoding", "latin1"}, 2, "unknown encoding 'latin1'"},
      {{"export", "csv", kExamples + "/ortiq-coordinates.txt", "-o", dir_ / "site.kml", "--crs",
        "EPSG:4326"},
       1, "EPSG:4326 (WGS 84) is a system of degrees"},
      {{"import", dir_ / "title.txt"}, 1, "has no east and north columns"},
      {{"import"}, 2, "FILE is missing"},
  };
  for (const Case& c : cases) {
    CliRun run = Run(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.hint << "\n" << run.err;
    EXPECT_NE(run.err.find(c.hint), std::string::npos) << run.err;
  }
  // Two rows above name site.kml as their output, the KML without --crs and the CSV in degrees.
  // Neither refusal may leave a file behind.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "site.kml"));
}

// Export starts from the TQX250 download and import must print the ortiq example exactly, so the
// two example files have to hold the same 14 points. Changing one means changing the other.
TEST_F(CliPoints, ExportThenImportGivesTheOrtiqLinesBack) {
  // The name serves as FORMAT and as the file's extension; import is given the path alone.
  for (const char* format : {"dxf", "csv", "gpkg", "shp", "dat", "landxml"}) {
    const std::string out = dir_ / (std::string("site.") + format);
    CliRun exported = Run({"export", format, kExamples + "/tqx250-coordinates.download.txt",
                           "-o", out});
    // ASSERT rather than EXPECT, because importing a file that was not written would just add a
    // second, misleading failure.
    ASSERT_EQ(exported.exit_code, 0) << format << ": " << exported.err;
    EXPECT_NE(exported.err.find("14 points written to " + out), std::string::npos);
    CliRun imported = Run({"import", out});
    ASSERT_EQ(imported.exit_code, 0) << format << ": " << imported.err;
    EXPECT_EQ(imported.out, test::ExampleText("ortiq-coordinates.txt")) << format;
  }
  // A CSV for older tools, in code page 936, comes back as well.
  CliRun gbk = Run({"export", "csv", kExamples + "/tqx250-coordinates.download.txt", "-o",
                    dir_ / "gbk.csv", "--encoding", "gbk"});
  ASSERT_EQ(gbk.exit_code, 0) << gbk.err;
  EXPECT_EQ(dir_.Read("gbk.csv").rfind("name,east,north,height,code\r\n", 0), 0u);  // no byte order mark
  // No encoding is passed here, so import has to cope with code page 936 unaided.
  CliRun back = Run({"import", dir_ / "gbk.csv"});
  ASSERT_EQ(back.exit_code, 0) << back.err;
  EXPECT_EQ(back.out, test::ExampleText("ortiq-coordinates.txt"));
  CliRun geojson = Run({"export", "geojson", kExamples + "/ortiq-coordinates.txt", "-o",
                        dir_ / "site.geojson", "--crs", "EPSG:4547"});
  EXPECT_EQ(geojson.exit_code, 0);
  // Points outside the system's area bring a warning, not a refusal: the export still exits with
  // 0.
  EXPECT_NE(geojson.err.find("warning: 14 of 14 points lie outside the area of use of EPSG:4547"),
            std::string::npos)
      << geojson.err;
}

}  // namespace
}  // namespace pqv
