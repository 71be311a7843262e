// pqv120-cli records, run as a user would run it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/testing/child_process.h"
#include "core/testing/temp_folder.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;

struct Outcome {
  // No status that a case expects, so an outcome never filled in cannot pass.
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs pqv120-cli records with the arguments, standard input taken from stdin_path.
Outcome RunRecords(std::vector<std::string> arguments, const std::string& stdin_path = "/dev/null") {
  // The sub-command goes in front, so the cases give just what follows "records".
  arguments.insert(arguments.begin(), "records");
  // With /dev/null as standard input, a run without FILE reads an empty text at once and does not
  // wait.
  test::ChildProcess cli(PQV120_CLI, arguments, {}, stdin_path);
  Outcome outcome;
  outcome.exit_code = cli.Finish(10s);
  outcome.out = cli.Out();
  outcome.err = cli.Err();
  return outcome;
}

TEST(CliRecords, WritesTheUploadBufferExactly) {
  test::TempFolder dir;
  // The first line holds name, code, east, north, height; its record gives north before east, with
  // three decimals. The second is a number short and gives no record. The third has a name of two
  // bytes above 0x7f, which come out unchanged.
  dir.Write("points.txt", "P7,KZ,512.3,1034.25,12\r\nP8,,-3,4\r\n\xd6\xd0,,1,2,3\r\n");
  Outcome from_file = RunRecords({"tqx250", dir / "points.txt"});
  EXPECT_EQ(from_file.exit_code, 0) << from_file.err;
  EXPECT_EQ(from_file.out,
            "/Dg 1034.250,512.300,12.000,P7\x02"
            "/Dg 2.000,1.000,3.000,\xd6\xd0\x02");

  Outcome from_stdin = RunRecords({"tqx250"}, dir / "points.txt");
  EXPECT_EQ(from_stdin.exit_code, 0) << from_stdin.err;
  EXPECT_EQ(from_stdin.out, from_file.out);
}

TEST(CliRecords, DescribesModeHeaderAndRecords) {
  test::TempFolder dir;
  dir.Write("codes.txt", "3,KZ\r\n");
  Outcome described = RunRecords({"--describe", "pcode", dir / "codes.txt"});
  EXPECT_EQ(described.exit_code, 0) << described.err;
  // Code 3 is padded to 003. The part shown is 16 bytes, and with 112 spaces makes the 128 that
  // the line names.
  EXPECT_EQ(described.out,
            "mode 1\nheader 0\nrecord 1, 128 bytes: [_:003KZ        _" + std::string(112, ' ') +
                "]\n");

  // The option may follow KIND as well. An empty text gives the two head lines and no record.
  Outcome empty = RunRecords({"features", "--describe"});
  EXPECT_EQ(empty.exit_code, 0) << empty.err;
  EXPECT_EQ(empty.out, "mode 2\nheader 0\n");
}

TEST(CliRecords, SaysWhyTheUploadWouldRefuseTheTextAndWritesTheRecordsAllTheSame) {
  test::TempFolder dir;
  dir.Write("points.txt", "P\x02,,1,2,3\r\n");
  Outcome refused = RunRecords({"tqx250", dir / "points.txt"});
  // A refusal is a message here and no failure: status 0, and the record is written with the
  // name's 0x02 beside the one that ends it.
  EXPECT_EQ(refused.exit_code, 0) << refused.err;
  EXPECT_EQ(refused.out, "/Dg 2.000,1.000,3.000,P\x02\x02");
  EXPECT_NE(refused.err.find("line 1: the name holds the control byte STX (0x02)"), std::string::npos) << refused.err;
}

TEST(CliRecords, UsageErrorsExitWithTwo) {
  // In turn: no KIND, an unknown KIND, one argument too many, an unknown option.
  const std::vector<std::string> cases[] = {{}, {"tqx"}, {"tqx100", "a", "b"}, {"--bogus", "tqx100"}};
  for (const auto& arguments : cases) {
    Outcome outcome = RunRecords(arguments);
    std::string shown = testing::PrintToString(arguments);
    EXPECT_EQ(outcome.exit_code, 2) << shown;
    EXPECT_EQ(outcome.out, "") << shown;
    EXPECT_NE(outcome.err.find("tqx100|tqx250|pqv900|alignment|pcode|features"), std::string::npos)
        << shown;
  }
  // The arguments are right but the file is not there, hence 1 and not 2.
  Outcome missing = RunRecords({"alignment", "/nonexistent/file"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("/nonexistent/file"), std::string::npos);
}

}  // namespace
}  // namespace pqv
