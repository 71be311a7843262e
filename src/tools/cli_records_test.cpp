#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Outcome {
  int exit_code = -1;
  std::string out;
  std::string err;
};

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// A file name in the temporary folder that no other test uses (ctest runs them in parallel).
std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "cli_records_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
}

// Runs pqv120-cli records with the arguments, standard input taken from stdin_path.
Outcome RunRecords(const std::string& arguments, const std::string& stdin_path = "/dev/null") {
  std::string out = TempPath("out");
  std::string err = TempPath("err");
  std::string command = std::string("'") + PQV120_CLI + "' records " + arguments + " <'" +
                        stdin_path + "' >'" + out + "' 2>'" + err + "'";
  int status = std::system(command.c_str());
  Outcome outcome;
  if (WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
  outcome.out = ReadFile(out);
  outcome.err = ReadFile(err);
  return outcome;
}

std::string WriteInput(const std::string& name, const std::string& bytes) {
  std::string path = TempPath(name);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST(CliRecords, WritesTheUploadBufferExactly) {
  std::string input = WriteInput("points.txt",
                                 "P7,KZ,512.3,1034.25,12\r\nP8,,-3,4\r\n\xd6\xd0,,1,2,3\r\n");
  Outcome from_file = RunRecords("tqx250 '" + input + "'");
  EXPECT_EQ(from_file.exit_code, 0) << from_file.err;
  EXPECT_EQ(from_file.out,
            "/Dg 1034.250,512.300,12.000,P7\x02"
            "/Dg 2.000,1.000,3.000,\xd6\xd0\x02");

  Outcome from_stdin = RunRecords("tqx250", input);
  EXPECT_EQ(from_stdin.exit_code, 0) << from_stdin.err;
  EXPECT_EQ(from_stdin.out, from_file.out);
}

TEST(CliRecords, DescribesModeHeaderAndRecords) {
  std::string input = WriteInput("codes.txt", "3,KZ\r\n");
  Outcome described = RunRecords("--describe pcode '" + input + "'");
  EXPECT_EQ(described.exit_code, 0) << described.err;
  EXPECT_EQ(described.out,
            "mode 1\nheader 0\nrecord 1, 128 bytes: [_:003KZ        _" + std::string(112, ' ') +
                "]\n");

  Outcome empty = RunRecords("features --describe");
  EXPECT_EQ(empty.exit_code, 0) << empty.err;
  EXPECT_EQ(empty.out, "mode 2\nheader 0\n");
}

TEST(CliRecords, UsageErrorsExitWithTwo) {
  for (const char* arguments : {"", "tqx", "tqx100 a b", "--bogus tqx100"}) {
    Outcome outcome = RunRecords(arguments);
    EXPECT_EQ(outcome.exit_code, 2) << arguments;
    EXPECT_EQ(outcome.out, "") << arguments;
    EXPECT_NE(outcome.err.find("tqx100|tqx250|pqv900|alignment|pcode|features"),
              std::string::npos)
        << arguments;
  }
  Outcome missing = RunRecords("alignment /nonexistent/file");
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("/nonexistent/file"), std::string::npos);
}

}  // namespace
