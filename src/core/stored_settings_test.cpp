/*
 * Checks the reading of settings text held in strings, with no file or user store involved. The
 * first two tests go through CommSettingsOfSettingsFile and compare numbers and defaults; the last
 * one calls SettingsFileString for quoting, escapes and the choice of group.
 */
#include "core/stored_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pqv {
namespace {

// Mixes CRLF and LF line ends, quotes, spaces and a comment. The port=3 under [ports] comes last
// and must not replace the 5 from General.
TEST(StoredCommSettings, ASettingsFileGivesItsGeneralValuesOverTheDefaults) {
  const CommSettings read = CommSettingsOfSettingsFile(
      "[General]\r\nport=5\r\nprotocol = 1\r\ntimeout=\"1000\"\r\nbaudrate=-1 ; no button\r\n"
      "bytesize=0\nstopbits=1\nparity=2\ndelay=4294967295\n"
      "[ports]\nport=3\n");
  CommSettings expected;
  expected.port = 5;
  expected.protocol = 1;
  expected.timeout = 1000;
  expected.baudrate = -1;
  expected.bytesize = 0;
  expected.stopbits = 1;
  expected.parity = 2;
  // The largest unsigned value must survive, though it does not fit a signed 32-bit field.
  expected.delay = 4294967295u;
  EXPECT_EQ(read, expected);
  EXPECT_EQ(CommSettingsOfSettingsFile(""), CommSettings{});
  EXPECT_EQ(CommSettingsOfSettingsFile("[other]\ntimeout=3\n"), CommSettings{});
}

// settings/comm_settings_store_test.cpp checks that Qt and this reading agree
// on the cases of Qt's own reading; these are what a file written by hand holds.
TEST(StoredCommSettings, TakesEvery32BitValueAndLeavesTheDefaultForTheRest) {
  // The same stored text is given to timeout and to delay, so that one case covers a signed and an
  // unsigned field. Refused texts must leave the defaults, 10 and 800.
  struct Case {
    const char* stored;
    std::int32_t timeout;
    std::uint32_t delay;
  };
  const Case cases[] = {
      {"+9", 9, 9},
      {"\"7\"", 7, 7},
      {" 5 ; five", 5, 5},
      {"@Variant(\\0\\0\\0\\x2)", 10, 800},
      {"", 10, 800},
      {"99999999999999999999999", 10, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const CommSettings read =
        CommSettingsOfSettingsFile(std::string("[General]\ntimeout=") + c.stored + "\ndelay=" + c.stored + "\n");
    EXPECT_EQ(read.timeout, c.timeout);
    EXPECT_EQ(read.delay, c.delay);
  }
}

TEST(StoredSettings, AStringIsReadAsQtReadsItFromItsGroup) {
  struct Case {
    const char* stored;
    std::optional<std::string> read;
  };
  const Case cases[] = {
      {"/home/u/codes.csv", "/home/u/codes.csv"},
      {"\"/home/测量/a,b \\\"q\\\" c\\\\d;e\\t=f\"", "/home/测量/a,b \"q\" c\\d;e\t=f"},
      {"\" lead\"", " lead"},
      {"plain ; a comment", "plain"},
      {"@@x", "@x"},
      {"@Variant(\\0\\0)", std::nullopt},
      {"a, b", std::nullopt},  // a list
      {"\\x6d4b", "测"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // General holds the same key with another value, so a reading that ignored the groups could
    // not pass unnoticed for the cases that expect something else.
    const std::string file = std::string("[General]\ncode_table=other\n[LineWork]\ncode_table=") + c.stored + "\n";
    EXPECT_EQ(SettingsFileString(file, "LineWork", "code_table"), c.read);
  }
  EXPECT_EQ(SettingsFileString("[LineWork]\nx=1\n", "LineWork", "code_table"), std::nullopt);
  // A group whose name merely begins with the wanted one must not match.
  EXPECT_EQ(SettingsFileString("[LineWorks]\ncode_table=1\n", "LineWork", "code_table"), std::nullopt);
  // The first port stands before any header and so belongs to General; the one in LineWork must
  // not override it.
  EXPECT_EQ(SettingsFileString("port=3\n[LineWork]\nport=4\n", "General", "port"), "3");
}

}  // namespace
}  // namespace pqv
