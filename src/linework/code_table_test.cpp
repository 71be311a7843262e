/*
 * Checks the table reader on good, faulty and refused input, then the built-in table and the
 * conversion to and from feature codes. Entries flattens a table into one UTF-8 string, so a
 * single comparison covers code, kind, layer, colour and order. Problems and errors are mostly
 * compared with the exact Chinese text, line numbers included.
 */
#include "linework/code_table.h"

#include <gtest/gtest.h>

#include <string>

#include "core/utf8_text.h"
#include "linework/testing/gbk_text.h"
#include "core/testing/example_text.h"

namespace pqv {
namespace {

using test::Gbk;

// "code kind layer colour" of every entry, UTF-8.
std::string Entries(const CodeTable& table) {
  std::string text;
  for (const CodeEntry& entry : table.entries) {
    // The layer comes from LayerOf, so an entry without one shows its own code: "房屋 闭合线 房屋 0".
    text += (text.empty() ? "" : "; ") + Cp936ToUtf8(entry.code) + " " +
            std::string(CodeKindName(entry.kind)) + " " + Cp936ToUtf8(table.LayerOf(entry)) + " " +
            std::to_string(entry.colour);
  }
  return text;
}

TEST(CodeTable, ReadsEveryFormOfTheFile) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string entries;
  };
  const Case cases[] = {
      {"Chinese header", "编码,类型,图层,颜色\r\n路边线,线,交通,30\r\n房屋,闭合线,,洋红\r\n",
       "路边线 线 交通 30; 房屋 闭合线 房屋 6"},
      {"English header in another order, with a byte order mark",
       "\xef\xbb\xbf" "Kind,Code,Colour\nline,路边线,red\nclosed,房屋,\npoint,电杆,8\n",
       "路边线 线 路边线 1; 房屋 闭合线 房屋 0; 电杆 点 电杆 8"},
      {"no header", "围墙,线\n电杆,点,管线\n", "围墙 线 围墙 0; 电杆 点 管线 0"},
      {"code page 936", Gbk("编码,类型\r\n路边线,线\r\n"), "路边线 线 路边线 0"},
      {"quotes, blank lines and comments", "# 测区编码\n\n\"陡坎\",\"线\", 地貌 ,34\n",
       "陡坎 线 地貌 34"},
  };
  for (const Case& c : cases) {
    const CodeTableRead read = ReadCodeTable(c.bytes);
    EXPECT_EQ(read.error, "") << c.what;
    // The message after << is only evaluated when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(read.problems.empty()) << c.what << ": " << read.problems.front();
    EXPECT_EQ(Entries(read.table), c.entries) << c.what;
  }
}

TEST(CodeTable, ListsTheLinesItLeavesOut) {
  const CodeTableRead read = ReadCodeTable(
      "编码,类型,图层,颜色\n"
      "路边线,线,,\n"
      ",线,,\n"
      "路边 线,线,,\n"
      "水塔,塔,,\n"
      "围墙,线,,256\n"
      "路边线,点,,\n"
      "花坛,闭合线,,3\n");
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(Entries(read.table), "路边线 线 路边线 0; 花坛 闭合线 花坛 3");
  const std::vector<std::string> expected = {
      "编码表第 3 行：编码是空的",
      "编码表第 4 行：编码 \"路边 线\" 含空格 (空格后是控制字 B、E、C)",
      "编码表第 5 行：类型 \"塔\" 不是 点、线 或 闭合线",
      "编码表第 6 行：颜色 \"256\" 不是 1..255 的颜色号或 红、黄、绿、青、蓝、洋红、白",
      "编码表第 7 行：编码 \"路边线\" 前面已有"};
  EXPECT_EQ(read.problems, expected);
}

TEST(CodeTable, RefusesWhatIsNoTable) {
  EXPECT_EQ(ReadCodeTable("").error, "编码表中没有编码");
  EXPECT_EQ(ReadCodeTable("编码,图层\n路边线,交通\n").error, "编码表第 1 行：表头应有一个 编码 列和一个 类型 列");
  // One byte over the limit, the smallest size refused for its length.
  EXPECT_NE(ReadCodeTable(std::string(kMaxCodeTableBytes + 1, 'a')).error, "");
}

// The shipped table reads without a problem, holds points, lines and closed
// lines, and its layers and colours are given.
TEST(CodeTable, DefaultTableGivesEveryCodeAKind) {
  const CodeTableRead read = ReadCodeTable(DefaultCodeTableText());
  EXPECT_EQ(read.error, "");
  EXPECT_TRUE(read.problems.empty()) << read.problems.front();
  size_t kinds[3] = {};
  for (const CodeEntry& entry : read.table.entries) {
    ++kinds[static_cast<int>(entry.kind)];
    // Stricter than the reader, which accepts an empty layer and colour.
    EXPECT_FALSE(entry.layer.empty()) << Cp936ToUtf8(entry.code);
    EXPECT_GT(entry.colour, 0) << Cp936ToUtf8(entry.code);
  }
  EXPECT_GT(kinds[0], 0u);
  EXPECT_GT(kinds[1], 0u);
  EXPECT_GT(kinds[2], 0u);
  // Every line of the file but its header and comments is a code.
  size_t lines = 0;
  // Counts the line after each line break unless it starts with '#'. The first line has no break
  // before it and is not counted, so the header must stand there; a blank line would count as a
  // code.
  for (size_t at = 0; (at = DefaultCodeTableText().find('\n', at)) != std::string_view::npos; ++at) {
    if (at + 1 < DefaultCodeTableText().size() && DefaultCodeTableText()[at + 1] != '#') ++lines;
  }
  EXPECT_EQ(read.table.entries.size(), lines);
  // The example feature codes all stand in it.
  const CodeTable from_features =
      ReadCodeTable(CodeTableOfFeatureCodes(test::ExampleText("feature-codes.txt"))).table;
  for (const CodeEntry& entry : from_features.entries) {
    EXPECT_NE(read.table.Find(entry.code), nullptr) << Cp936ToUtf8(entry.code);
  }
}

TEST(CodeTable, FeatureCodesAndTablesTurnIntoEachOther) {
  // Holds a space before a code, an empty place between commas and a repeated code. All three are
  // gone from the table, so the text at the end is the tidied list, not these bytes.
  const std::string features = Gbk("导线点, 图根点,路边线\r\n房屋,,导线点\r\n");
  const std::string table = CodeTableOfFeatureCodes(features);
  EXPECT_EQ(table, "编码,类型,图层,颜色\r\n导线点,点,,\r\n图根点,点,,\r\n路边线,点,,\r\n房屋,点,,\r\n");
  const CodeTableRead read = ReadCodeTable(table);
  EXPECT_EQ(Entries(read.table), "导线点 点 导线点 0; 图根点 点 图根点 0; 路边线 点 路边线 0; 房屋 点 房屋 0");
  EXPECT_EQ(FeatureCodesOfTable(read.table), Gbk("导线点,图根点,路边线,房屋\r\n"));
}

}  // namespace
}  // namespace pqv
