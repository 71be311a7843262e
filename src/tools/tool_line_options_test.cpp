/*
 * Checks the option parser by feeding it whole argument lists through TakeAll, which stops at the
 * first argument that is not taken. The tests cover the stored indices and numbers, the wording of
 * each kind of error, and arguments that belong to someone else.
 */
#include "tools/tool_line_options.h"

#include <gtest/gtest.h>

#include "tools/tool_language.h"

namespace pqv::cli {
namespace {

// Takes every option of args; the error of the first bad one, or "".
std::string TakeAll(const std::vector<std::string>& args, CommSettings* settings) {
  // After kTaken i stands on the value, so the loop's own ++i brings it to the next option.
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string error;
    LineOption result = TakeLineOption(args, &i, settings, &error);
    if (result == LineOption::kBad) return error;
    if (result == LineOption::kNotOne) return "not a line option: " + args[i];
  }
  return "";
}

// The first list takes the last choice of most options, which would show a shifted table: COM6 is
// the sixth port and gives 5, 115200 the eighth rate and gives 7. Timeout and delay are given
// their two limits, 0 and 1000, and come back as numbers, not indices.
TEST(LineOptions, StoreTheIndicesOfTheSettings) {
  CommSettings settings;
  EXPECT_EQ(TakeAll({"--port", "COM6", "--baud", "115200", "--databits", "7", "--stopbits", "2", "--parity",
                     "even", "--protocol", "acknak", "--timeout", "0", "--delay", "1000"},
                    &settings),
            "");
  CommSettings expected;
  expected.port = 5;
  expected.baudrate = 7;
  expected.bytesize = 0;
  expected.stopbits = 1;
  expected.parity = 2;
  expected.protocol = 1;
  expected.timeout = 0;
  expected.delay = 1000;
  EXPECT_EQ(settings, expected);

  // Another order of options, and values in another case: "com2" and "ODD" still find entry 1 of
  // their lists.
  CommSettings other;
  EXPECT_EQ(TakeAll({"--port", "com2", "--baud", "1200", "--databits", "8", "--parity", "ODD", "--protocol",
                     "none", "--stopbits", "1"},
                    &other),
            "");
  EXPECT_EQ(other.port, 1);
  EXPECT_EQ(other.baudrate, 0);
  EXPECT_EQ(other.bytesize, 1);
  EXPECT_EQ(other.parity, 1);
  EXPECT_EQ(other.protocol, 0);
  EXPECT_EQ(other.stopbits, 0);
}

TEST(LineOptions, BadValuesAreUsageErrors) {
  // The reasons in English; the Chinese ones are seen through pqv120-cli in
  // both locales (cli_language_test.cpp).
  if (tool::UserLanguage() != tool::Language::kEnglish) GTEST_SKIP() << "a Chinese locale";
  // The bad numbers fail at different points: 1001 is one above the limit, "-1" stops at its sign,
  // "5x" at its letter and "" at the length check. A lone "--baud" has no value to look at.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--port", "COM7"}, "--port: 'COM7' is not one of COM1, COM2, COM3, COM4, COM5, COM6"},
      {{"--baud", "300"}, "--baud: '300' is not one of 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200"},
      {{"--databits", "6"}, "--databits: '6' is not one of 7, 8"},
      {{"--parity", "mark"}, "--parity: 'mark' is not one of none, odd, even"},
      {{"--timeout", "1001"}, "--timeout: '1001' is not a whole number from 0 to 1000"},
      {{"--timeout", "-1"}, "--timeout: '-1' is not a whole number from 0 to 1000"},
      {{"--delay", "5x"}, "--delay: '5x' is not a whole number from 0 to 1000"},
      {{"--delay", ""}, "--delay: '' is not a whole number from 0 to 1000"},
      {{"--baud"}, "--baud needs a value"},
  };
  for (const auto& [args, error] : cases) {
    CommSettings settings;
    EXPECT_EQ(TakeAll(args, &settings), error);
    // Each case starts from fresh settings, so comparing with the defaults shows that nothing was
    // stored before the refusal.
    EXPECT_EQ(settings, CommSettings{}) << "a bad option must change nothing";
  }
}

TEST(LineOptions, OtherArgumentsAreLeftToTheCommand) {
  std::vector<std::string> args = {"--mode", "1"};
  std::size_t i = 0;
  CommSettings settings;
  std::string error;
  EXPECT_EQ(TakeLineOption(args, &i, &settings, &error), LineOption::kNotOne);
  // The index stays on "--mode", so the caller can still read that option itself.
  EXPECT_EQ(i, 0u);
}

}  // namespace
}  // namespace pqv::cli
