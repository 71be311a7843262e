// Every command that reads a FILE refuses one that is no file to read, with
// a message that says so and exit status 1, before it does anything else.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/testing/child_process.h"
#include "core/language_text.h"
#include "core/system_error_text.h"
#include "core/testing/temp_folder.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;

struct Command {
  std::vector<std::string> before, after;  // the arguments around FILE
};

const Command kCommands[] = {
    {{"convert", "tqx100"}, {}},
    {{"records", "tqx100"}, {}},
    {{"points"}, {}},
    {{"export", "csv"}, {"-o", "never.csv"}},
    {{"upload", "tqx100"}, {"--yes", "--port", "COM1"}},
    {{"import"}, {}},
    {{"transform", "apply", "--from", "EPSG:4547", "--to", "EPSG:4548"}, {}},
};

// The system's own words for an error, as the tool speaking English has them.
std::string SystemWordsInEnglish(unsigned long error) {
  const Language was = ChosenLanguage();
  ChooseLanguage(Language::kEnglish);
  std::string words = SystemErrorText(error);
  ChooseLanguage(was);
  return words;
}

struct Refused {
  std::string what;  // of FILE
  std::string file;
  std::vector<std::string> said;  // one of them is in the message
};

class CliInputFile : public testing::Test {
 protected:
  void Expect(const Refused& refused) {
    for (const Command& command : kCommands) {
      std::vector<std::string> args = command.before;
      args.push_back(refused.file);
      args.insert(args.end(), command.after.begin(), command.after.end());
      test::ChildProcess cli(PQV120_CLI, args);
      const int exit_code = cli.Finish(20s);
      const std::string call = command.before.front() + " with " + refused.what;
      EXPECT_EQ(exit_code, 1) << call << ": " << cli.Err();
      bool said = false;
      for (const std::string& words : refused.said) said = said || cli.Err().find(words) != std::string::npos;
      EXPECT_TRUE(said) << call << ": " << cli.Err();
    }
    EXPECT_FALSE(std::filesystem::exists("never.csv"));
  }
  test::TempFolder dir_;
};

TEST_F(CliInputFile, AFolderADeviceOrAnUnreadableFileIsRefused) {
  dir_.MakeFolder("data");
  dir_.Write("data/inside.txt", "P1,,1.000,2.000,3.000\r\n");
  std::vector<Refused> cases = {
      {"a folder", dir_ / "data", {"is a folder", "文件夹"}},
      {"a folder with a slash", dir_ / "data/", {"is a folder", "文件夹"}},
      // The system's own words (ENOENT and ERROR_FILE_NOT_FOUND are both 2),
      // or the imports' own.
      {"a missing file", dir_ / "missing.txt", {SystemWordsInEnglish(2), "No such file."}},
  };
  if (dir_.TryLink("folder-link", dir_ / "data")) {
    cases.push_back({"a link to a folder", dir_ / "folder-link", {"is a folder", "文件夹"}});
  }
  std::error_code ignored;
  if (std::filesystem::is_character_file("/dev/null", ignored)) {
    cases.push_back({"a device", "/dev/null", {"is a device", "设备"}});
    if (dir_.TryLink("device-link", "/dev/null")) {
      cases.push_back({"a link to a device", dir_ / "device-link", {"is a device", "设备"}});
    }
  }
  dir_.Write("locked.txt", "P1,,1.000,2.000,3.000\r\n");
  std::filesystem::permissions(dir_ / "locked.txt", std::filesystem::perms::none, ignored);
  if (!std::ifstream(dir_ / "locked.txt")) {  // not for an administrator, who reads anything
    cases.push_back({"an unreadable file", dir_ / "locked.txt", {"ermission denied", "权限"}});
  }
  for (const Refused& refused : cases) Expect(refused);
  // The folder is as it was.
  EXPECT_EQ(dir_.Read("data/inside.txt"), "P1,,1.000,2.000,3.000\r\n");
}

}  // namespace
}  // namespace pqv
