// pqv120-cli.exe's own texts through a pipe or into a file, as `more`,
// Notepad and batch files read them: in the code page of the console (the
// ANSI code page where there is none), lines ending in CR LF; PQV120_UTF8=1
// keeps them in UTF-8 with LF. Data stays byte for byte.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/win32_api.h"
#include "core/testing/child_process.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;

// The text as the tool should write it for a pipe: CR LF, then the code page
// its console (inherited from the test) or the system takes.
std::string InTextCodePage(const std::string& utf8) {
  std::string lines;
  for (char c : utf8) {
    if (c == '\n') lines += '\r';
    lines += c;
  }
  const UINT console = GetConsoleOutputCP();
  const UINT code_page = console != 0 ? console : GetACP();
  const std::wstring wide = WideFromUtf8(lines);
  const int size = WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr,
                      nullptr);
  return text;
}

std::string ErrorOf(const std::vector<std::string>& env) {
  test::ChildProcess cli(PQV120_CLI, {"坐标"}, env);
  EXPECT_NE(cli.Finish(20s), 0);
  return cli.Err();
}

TEST(CliPipeText, MessagesGoInTheCodePageWithCrLfAndInUtf8WhenAskedFor) {
  const std::string utf8 = ErrorOf({"PQV120_UTF8=1"});
  ASSERT_NE(utf8.find("'坐标'\n"), std::string::npos) << utf8;
  EXPECT_EQ(utf8.find('\r'), std::string::npos) << utf8;
  EXPECT_EQ(ErrorOf({"PQV120_UTF8=0"}), InTextCodePage(utf8));
}

TEST(CliPipeText, DataStaysByteForByte) {
  const std::string example = std::string(PQV120_EXAMPLES) + "\\tqx250-coordinates.download.txt";
  std::string converted[2];
  int i = 0;
  for (const char* keep : {"PQV120_UTF8=1", "PQV120_UTF8=0"}) {
    test::ChildProcess cli(PQV120_CLI, {"convert", "tqx250", example}, {keep});
    EXPECT_EQ(cli.Finish(20s), 0) << cli.Err();
    converted[i++] = cli.Out();
  }
  EXPECT_FALSE(converted[0].empty());
  EXPECT_EQ(converted[0], converted[1]);
}

}  // namespace
}  // namespace pqv
