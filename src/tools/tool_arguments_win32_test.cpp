// The program's arguments taken from Windows' UTF-16 command line, as the C
// runtime would split them, each in UTF-8.
#include "tools/tool_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pqv::tool {
namespace {

TEST(ToolArguments, SplitsAsWindowsDoesAndGivesEachInUtf8) {
  struct Case {
    const wchar_t* command_line;
    std::vector<std::string> arguments;
  } cases[] = {
      {L"pqv120-cli.exe convert tqx100", {"pqv120-cli.exe", "convert", "tqx100"}},
      {L"pqv120-cli.exe convert tqx100 \u5bfc\u7ebf.txt",
       {"pqv120-cli.exe", "convert", "tqx100", "\xe5\xaf\xbc\xe7\xba\xbf.txt"}},
      {L"\"C:\\Program Files\\PQV120\\pqv120-cli.exe\" export csv \"D:\\\u6d4b\u91cf \u6570\u636e\\a b.txt\" -o \u70b9\u4f4d.csv",
       {"C:\\Program Files\\PQV120\\pqv120-cli.exe", "export", "csv",
        "D:\\\xe6\xb5\x8b\xe9\x87\x8f \xe6\x95\xb0\xe6\x8d\xae\\a b.txt", "-o", "\xe7\x82\xb9\xe4\xbd\x8d.csv"}},
      // Quotes inside an argument, backslashes before a quote and before none.
      {L"p \"say \\\"hi\\\"\" a\\\\\"b c\" C:\\dir\\ \"\"",
       {"p", "say \"hi\"", "a\\b c", "C:\\dir\\", ""}},
      // Beyond the basic plane: a surrogate pair is one character of four bytes.
      {L"p \U00020000.txt", {"p", "\xf0\xa0\x80\x80.txt"}},
      {L"p  \t many   spaces\t", {"p", "many", "spaces"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ArgumentsOf(c.command_line), c.arguments);
  }
}

}  // namespace
}  // namespace pqv::tool
