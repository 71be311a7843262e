// pqv120-cli speaks the user's language: its help, its status lines and its
// reasons in English or Chinese as the locale says, the program's own
// messages the same in both; help lines fit an 80-column console.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/testing/child_process.h"
#include "core/testing/temp_folder.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;

const std::string kEnglish = "LC_ALL=C";
const std::string kChinese = "LC_ALL=zh_CN.UTF-8";

struct CliRun {
  int exit_code = -1;
  std::string out, err;
};

CliRun Cli(const std::string& locale, const std::vector<std::string>& args) {
  test::ChildProcess cli(PQV120_CLI, args, {locale});
  CliRun run;
  run.exit_code = cli.Finish(10s);
  run.out = cli.Out();
  run.err = cli.Err();
  return run;
}

// The code points of UTF-8 text (valid UTF-8 assumed).
std::u32string CodePoints(const std::string& utf8) {
  std::u32string points;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? byte : byte & (0x7F >> length);
    for (int k = 1; k < length && i + k < utf8.size(); ++k) {
      point = (point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    points += point;
    i += static_cast<std::size_t>(length);
  }
  return points;
}

bool Wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6);
}

// Columns on a console: a Chinese character takes two.
std::size_t Columns(const std::string& line) {
  std::size_t columns = 0;
  for (char32_t c : CodePoints(line)) columns += Wide(c) ? 2 : 1;
  return columns;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

bool HasChinese(const std::string& text) {
  for (char32_t c : CodePoints(text)) {
    if (c >= 0x4E00 && c <= 0x9FFF) return true;
  }
  return false;
}

// Four English words in a row, parted by spaces alone: prose left
// untranslated (a list of names has commas between them).
bool HasEnglishProse(const std::string& line) {
  int words = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    const std::size_t start = i;
    while (i < line.size() && line[i] >= 'a' && line[i] <= 'z') ++i;
    const bool word = i - start >= 2 && (i == line.size() || line[i] == ' ');
    words = word ? words + 1 : 0;
    if (words >= 4) return true;
    ++i;  // the space after a word, or whatever ended the run
  }
  return false;
}

const std::vector<std::vector<std::string>> kHelps = {
    {"--help"},          {"convert", "--help"}, {"records", "--help"}, {"download", "--help"},
    {"upload", "--help"}, {"ports", "--help"},  {"points", "--help"},  {"export", "--help"},
    {"import", "--help"},  {"transform", "--help"}, {"archive", "--help"},
};

TEST(CliLanguage, EveryHelpIsInTheLocalesLanguageAndFitsAConsole) {
  for (const auto& args : kHelps) {
    SCOPED_TRACE(args[0]);
    const CliRun english = Cli(kEnglish, args);
    const CliRun chinese = Cli(kChinese, args);
    ASSERT_EQ(english.exit_code, 0) << english.err;
    ASSERT_EQ(chinese.exit_code, 0) << chinese.err;
    EXPECT_TRUE(english.out.starts_with("Usage: pqv120-cli")) << english.out;
    EXPECT_TRUE(chinese.out.starts_with("用法: pqv120-cli")) << chinese.out;
    for (const std::string& line : Lines(english.out)) {
      EXPECT_LE(Columns(line), 79u) << line;
      // Chinese only where a message of the program's is quoted, or the names
      // that drawings give their points' attributes and tables their columns.
      std::string outside = line;
      for (const char* quoted : {"\"通讯结束\"", "点号, 点名", "点号/点名, 东坐标, 北坐标, 高程, 编码/代码"}) {
        if (auto at = outside.find(quoted); at != std::string::npos) outside.erase(at, std::string(quoted).size());
      }
      EXPECT_FALSE(HasChinese(outside)) << line;
    }
    for (const std::string& line : Lines(chinese.out)) {
      EXPECT_LE(Columns(line), 79u) << line;
      EXPECT_FALSE(HasEnglishProse(line)) << line;
    }
  }
}

TEST(CliLanguage, ReasonsAndStatusLinesFollowTheLocaleAndTheProgramsMessagesDoNot) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* english;  // the start of standard error
    const char* chinese;
  } cases[] = {
      {{"nonsense"}, 2, "pqv120-cli: unknown command 'nonsense'", "pqv120-cli: 没有命令 'nonsense'"},
      {{"convert", "pqv900", "a", "b"}, 2, "pqv120-cli convert: too many arguments",
       "pqv120-cli convert: 参数太多"},
      {{"upload", "tqx100", "--baud", "300"}, 2,
       "pqv120-cli upload: --baud: '300' is not one of 1200, 2400",
       "pqv120-cli upload: --baud: '300' 不是 1200, 2400"},
      {{"export", "dxf", "--2d"}, 2, "pqv120-cli export: -o OUT is missing",
       "pqv120-cli export: 缺少 -o OUT"},
      {{"export", "dat", "--encoding", "gbk", "-o", "out.dat"}, 2,
       "pqv120-cli export: --columns, --delimiter and --encoding are for csv",
       "pqv120-cli export: --columns, --delimiter 和 --encoding 只用于 csv"},
      {{"archive", "show", "x"}, 2, "pqv120-cli archive: 'x' is not a transfer number",
       "pqv120-cli archive: 'x' 不是传输编号"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const CliRun english = Cli(kEnglish, c.args);
    const CliRun chinese = Cli(kChinese, c.args);
    EXPECT_EQ(english.exit_code, c.exit_code);
    EXPECT_EQ(chinese.exit_code, c.exit_code);
    EXPECT_TRUE(english.err.starts_with(c.english)) << english.err;
    EXPECT_TRUE(chinese.err.starts_with(c.chinese)) << chinese.err;
  }

  // The status lines of points; the data (names, codes, numbers) alike in both.
  test::TempFolder dir;
  dir.Write("points.txt", "K1,\xb5\xbc\xcf\xdf\xb5\xe3,100.000,200.000,5.000\r\nnot a point\r\n");
  const CliRun english = Cli(kEnglish, {"points", dir / "points.txt"});
  const CliRun chinese = Cli(kChinese, {"points", dir / "points.txt"});
  ASSERT_EQ(english.exit_code, 0) << english.err;
  ASSERT_EQ(chinese.exit_code, 0) << chinese.err;
  EXPECT_TRUE(english.out.starts_with("kind: ortiq (ORTIQ coordinate lines): ")) << english.out;
  EXPECT_TRUE(chinese.out.starts_with("种类: ortiq (ORTIQ 坐标行): ")) << chinese.out;
  EXPECT_NE(english.out.find("\n   1  K1    导线点  100.000  200.000   5.000"), std::string::npos)
      << english.out;
  EXPECT_NE(chinese.out.find("\n 1  K1    导线点  100.000  200.000  5.000"), std::string::npos)
      << chinese.out;
  EXPECT_TRUE(english.out.ends_with("\n1 points, 1 lines that give none\n")) << english.out;
  EXPECT_TRUE(chinese.out.ends_with("\n1 个点位, 1 行不成点\n")) << chinese.out;
}

}  // namespace
}  // namespace pqv
