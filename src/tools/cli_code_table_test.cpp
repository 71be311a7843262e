// pqv120-cli points, export and upload with --codes, run as a user would run them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/temp_folder.h"
#include "core/testing/program_run.h"

namespace pqv {
namespace {


// Runs the built pqv120-cli in a process of its own on the road survey and compares its exit
// status, standard output and standard error with the texts a user sees. RunCli starts the runs,
// except the Chinese one, which needs an environment of its own. The tests go from listing the
// lines of the codes, through writing them to drawings and tables of points, to code tables that
// are read in part or refused.
const std::string kRoad = std::string(PQV120_EXAMPLES) + "/road-survey.download.txt";

using test::ProgramRun;

ProgramRun RunCli(const std::vector<std::string>& args) { return test::RunProgram(PQV120_CLI, args); }

// The README's example, as the README shows it, and in Chinese.
TEST(CliCodeTable, PointsListTheLinesOfTheReadmeExample) {
  const ProgramRun run = RunCli({"points", kRoad, "--codes", "default"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // The four lines hold 3 + 3 + 4 + 2 = 12 points. 围墙2 has a single point, so it is counted as a
  // finding and not as a fifth line.
  EXPECT_NE(run.out.find("lines of the codes: 4\n"
                         "  路边线: 3 points: R1 R3 R5\n"
                         "  路边线2: 3 points: R2 R4 R6\n"
                         "  房屋 (closed): 4 points: F1 F2 F3 F4\n"
                         "  围墙: 2 points: W1 W2\n"
                         "lines: 1 findings\n"
                         "  围墙2 has only 1 point (line 14)\n"),
            std::string::npos)
      << run.out;
  // LC_ALL and LC_MESSAGES outrank LANG, so both are emptied; a value left over from the caller's
  // environment would otherwise choose the language.
  test::ChildProcess chinese(PQV120_CLI, {"points", kRoad, "--codes", "default"},
                             {"LC_ALL=", "LC_MESSAGES=", "LANG=zh_CN.UTF-8"});
  EXPECT_EQ(chinese.Finish(std::chrono::seconds(20)), 0) << chinese.Err();
  EXPECT_NE(chinese.Out().find("\n编码连线: 4 条\n"
                               "  路边线: 3 个点: R1 R3 R5\n"
                               "  路边线2: 3 个点: R2 R4 R6\n"
                               "  房屋 (闭合): 4 个点: F1 F2 F3 F4\n"
                               "  围墙: 2 个点: W1 W2\n"
                               "连线: 1 处发现\n"
                               "  围墙2 只有 1 个点 (第 14 行)\n"),
            std::string::npos)
      << chinese.Out();
  // Without a table (none chosen in these tests' store): the points only.
  const ProgramRun plain = RunCli({"points", kRoad});
  EXPECT_EQ(plain.out.find("lines of the codes"), std::string::npos) << plain.out;
}

TEST(CliCodeTable, ExportsWriteTheLinesWhereTheFormatHoldsThem) {
  test::TempFolder dir;
  const ProgramRun dxf = RunCli({"export", "dxf", kRoad, "--codes", "default", "-o", dir / "road.dxf"});
  EXPECT_EQ(dxf.exit_code, 0) << dxf.err;
  // A finding is only a warning here: the drawing is still written and the status stays 0.
  EXPECT_NE(dxf.err.find("warning: 围墙2 has only 1 point (line 14)\n"), std::string::npos) << dxf.err;
  // The / binds tighter than the +, so the path is put together before it joins the message.
  EXPECT_NE(dxf.err.find("14 points and 4 lines written to " + dir / "road.dxf"), std::string::npos)
      << dxf.err;
  const ProgramRun csv = RunCli({"export", "csv", kRoad, "--codes", "default", "-o", dir / "road.csv"});
  EXPECT_EQ(csv.exit_code, 0) << csv.err;
  EXPECT_NE(csv.err.find("csv holds points only: the lines of the codes are not written"), std::string::npos)
      << csv.err;
  EXPECT_NE(csv.err.find("14 points written to"), std::string::npos) << csv.err;
}

TEST(CliCodeTable, ATableIsReadOrRefusedWithItsReasons) {
  test::TempFolder dir;
  dir.Write("codes.csv", "code,kind\n路边线,line\n水塔,tower\n");
  const ProgramRun partly = RunCli({"points", kRoad, "--codes", dir / "codes.csv"});
  EXPECT_EQ(partly.exit_code, 0) << partly.err;
  EXPECT_EQ(partly.err,
            "pqv120-cli points: code table: code table line 3: the kind \"tower\" is none of 点 (point), "
            "线 (line), 闭合线 (closed)\n");
  // Only the row for 路边线 is usable, and it gives both 路边线 and 路边线2; 房屋 and 围墙 are not in this
  // table, so 4 lines become 2.
  EXPECT_NE(partly.out.find("lines of the codes: 2\n"), std::string::npos) << partly.out;

  const ProgramRun missing = RunCli({"points", kRoad, "--codes", dir / "none.csv"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err, "pqv120-cli points: cannot open the code table " + dir / "none.csv" + "\n");
  // A table that was asked for and cannot be opened ends the run before any point is listed.
  EXPECT_EQ(missing.out, "");

  // Wrong arguments give status 2, unlike the 1 of a table that cannot be opened.
  const ProgramRun misplaced = RunCli({"upload", "tqx250", kRoad, "--codes", "default"});
  EXPECT_EQ(misplaced.exit_code, 2);
  EXPECT_NE(misplaced.err.find("--codes is for features, and takes the place of FILE"), std::string::npos)
      << misplaced.err;
}

}  // namespace
}  // namespace pqv
