// pqv120-cli convert, run as a user would run it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/testing/child_process.h"
#include "core/testing/temp_folder.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;

// Runs pqv120-cli convert as a child process and checks its exit status, converted bytes and
// messages apart from each other. The fixture puts the input in a temporary folder, and RunCli
// hands it over as an argument or as standard input and gathers the results in a CliRun. The tests
// hold the tool to three statuses: 0 for a conversion, even with warnings, 1 for a text or file
// that fails, and 2 for wrong arguments.
struct CliRun {
  int exit_code = -1;
  std::string out, err;
};

class CliConvert : public testing::Test {
 protected:
  // Each call uses the same file name, so a test should work with one input at a time.
  std::string WriteInput(const std::string& bytes) {
    dir_.Write("input", bytes);
    return dir_ / "input";
  }

  // Runs the tool with these arguments, standard input from stdin_path when given.
  CliRun RunCli(const std::vector<std::string>& args, const std::string& stdin_path = "/dev/null") {
    // With /dev/null as the default, a run that names no file meets the end of its input at once
    // and cannot wait on a terminal.
    test::ChildProcess cli(PQV120_CLI, args, {}, stdin_path);
    CliRun run;
    run.exit_code = cli.Finish(10s);
    run.out = cli.Out();
    run.err = cli.Err();
    return run;
  }

  test::TempFolder dir_;
};

TEST_F(CliConvert, WritesTheConvertedBytesUnchanged) {
  // A Chinese name in its stored bytes, and a line that does not convert.
  const std::string input = "\xb7\xbf,1.50,2.25,3,C\r\nTITLE\r\nP2,4,5,6,D\r\n";
  // The code moves from last to second: P2,4,5,6,D becomes P2,D,4,5,6. The fields move as text, so
  // 1.50 keeps its zero, and TITLE is dropped without a message.
  const std::string expected = "\xb7\xbf,C,1.50,2.25,3\r\nP2,D,4,5,6\r\n";
  const std::string path = WriteInput(input);

  CliRun from_file = RunCli({"convert", "pqv900", path});
  EXPECT_EQ(from_file.exit_code, 0);
  EXPECT_EQ(from_file.out, expected);
  EXPECT_EQ(from_file.err, "");

  CliRun from_stdin = RunCli({"convert", "pqv900"}, path);
  EXPECT_EQ(from_stdin.exit_code, 0);
  EXPECT_EQ(from_stdin.out, expected);
}

TEST_F(CliConvert, WarnsOnStandardErrorOfLinesTheUploadsWouldReadOtherwiseAndExitsWithZero) {
  CliRun run = RunCli({"convert", "pqv900", WriteInput("P1,1,2,3,C\r\nP\x04,1,2,3,C\r\n")});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "P1,C,1,2,3\r\nP\x04,C,1,2,3\r\n");  // the bytes are kept
  EXPECT_EQ(run.err,
            "An upload would read the following lines of the result otherwise (their bytes are kept as they were):\n"
            "line 2: the name holds the control byte EOT (0x04)\n");
}

TEST_F(CliConvert, ReportsAFailedConversionOnStandardError) {
  // The pqv900 conversion skips such a line among good ones; here it is the whole input, and the
  // conversion fails.
  CliRun run = RunCli({"convert", "tqx100", WriteInput("TITLE\r\n")});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "文件格式不正确\n");
}

TEST_F(CliConvert, RefusesUsageErrorsAndUnreadableFiles) {
  // A file that does exist, so that the refusals of the kind and of the extra argument cannot come
  // from the file.
  const std::string readable = WriteInput("P1,1,2,3,C\r\n");
  struct Case {
    std::vector<std::string> args;
    const char* hint;  // what the message must name
    int exit_code;
  } cases[] = {
      {{"convert"}, "KIND", 2},
      {{"convert", "tqx300", readable}, "tqx300", 2},
      {{"convert", "pqv900", readable, "extra"}, "too many", 2},
      {{"convert", "pqv900", dir_ / "missing"}, "missing", 1},
  };
  for (const auto& c : cases) {
    CliRun run = RunCli(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.hint;
    EXPECT_EQ(run.out, "") << c.hint;
    EXPECT_NE(run.err.find(c.hint), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace pqv
