// pqv120-cli convert, run as a user would run it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct CliRun {
  int exit_code = -1;
  std::string out, err;
};

class CliConvert : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pqv120-cli-convert-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    for (const char* name : {"/input", "/out", "/err"}) unlink((dir_ + name).c_str());
    rmdir(dir_.c_str());
  }

  std::string WriteInput(const std::string& bytes) {
    std::string path = dir_ + "/input";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Runs the tool with these arguments, standard input from stdin_path when given.
  CliRun RunCli(const std::vector<std::string>& args, const std::string& stdin_path = "") {
    std::vector<std::string> argv_strings{PQV120_CLI};
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : argv_strings) argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!stdin_path.empty()) {
      posix_spawn_file_actions_addopen(&actions, 0, stdin_path.c_str(), O_RDONLY, 0);
    }
    const std::string out_path = dir_ + "/out", err_path = dir_ + "/err";
    const int write_flags = O_WRONLY | O_CREAT | O_TRUNC;
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), write_flags, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), write_flags, 0600);
    CliRun run;
    pid_t pid;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
    run.out = ReadFile(out_path);
    run.err = ReadFile(err_path);
    return run;
  }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string dir_;
};

TEST_F(CliConvert, WritesTheConvertedBytesUnchanged) {
  // A Chinese name in its stored bytes, and a line that does not convert.
  const std::string input = "\xb7\xbf,1.50,2.25,3,C\r\nTITLE\r\nP2,4,5,6,D\r\n";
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

TEST_F(CliConvert, ReportsAFailedConversionOnStandardError) {
  CliRun run = RunCli({"convert", "tqx100", WriteInput("TITLE\r\n")});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "文件格式不正确\n");
}

TEST_F(CliConvert, RefusesUsageErrorsAndUnreadableFiles) {
  const std::string readable = WriteInput("P1,1,2,3,C\r\n");
  struct Case {
    std::vector<std::string> args;
    const char* hint;  // what the message must name
  } cases[] = {
      {{"convert"}, "KIND"},
      {{"convert", "tqx300", readable}, "tqx300"},
      {{"convert", "pqv900", readable, "extra"}, "too many"},
      {{"convert", "pqv900", dir_ + "/missing"}, "missing"},
  };
  for (const auto& c : cases) {
    CliRun run = RunCli(c.args);
    EXPECT_EQ(run.exit_code, 2) << c.hint;
    EXPECT_EQ(run.out, "") << c.hint;
    EXPECT_NE(run.err.find(c.hint), std::string::npos) << run.err;
  }
}

}  // namespace
