/*
 * Runs the block walk over small made-up downloads and compares the fields handed to the sink,
 * what the line test is shown, and the offsets it is given. Most texts come from a helper that
 * pads a block to 128 bytes, so the expected fields often end in the padding spaces.
 */
#include "convert/tqx100_block_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pqv {
namespace {

using Fields = std::vector<std::string>;

// A line of the window holding one 128-byte block, as the TQX100 download leaves it.
std::string BlockLine(std::string block, std::string after = "") {
  // Pads with spaces, or cuts, to exactly 128 bytes, so that "after" begins behind the block. The
  // function shares its name with the enum, yet BlockLine::kRead still finds the enum, since
  // lookup before "::" ignores functions.
  block.resize(128, ' ');
  return "\x02" + block + after + "\r\n";
}

// Collects the fields as strings of their own, because the view given to the sink is good only
// during the call.
Fields ReadAll(const std::string& text) {
  Fields fields;
  ReadTqx100Blocks(
      text, [](std::string_view, std::string_view, size_t) { return BlockLine::kRead; },
      [&](std::string_view field) { fields.emplace_back(field); });
  return fields;
}

TEST(Tqx100BlockStream, JoinsBlocksIntoFields) {
  // With "__head" this makes 126 bytes, so two padding spaces follow and the field that runs on
  // reads "head", two spaces, "tail".
  const std::string pad(120, ' ');
  struct Case {
    const char* what;
    std::string text;
    Fields fields;
  } cases[] = {
      {"fields close at each '_', the unfinished one waits",
       BlockLine("_A_B_C"), {"A", "B"}},
      {"a field runs on into the next block",
       BlockLine(pad + "__head") + BlockLine("tail_"), {"", "head  tail"}},
      {"bytes before the first '_' are dropped", BlockLine("junk_A_"), {"A"}},
      {"a block without any '_' is dropped when no field is open",
       BlockLine("no field here") + BlockLine("x_A_"), {"A"}},
      {"bytes after the 128th of a line are ignored",
       BlockLine("_A", "_B_") + BlockLine("_C_"), {"A" + std::string(126, ' '), "C"}},
      {"a line shorter than 128 bytes adds nothing",
       "_short_line_\r\n" + BlockLine("_A_"), {"A"}},
      {"127 bytes and the CR make a block whose last byte is the CR",
       "_A" + std::string(125, ' ') + "\r\n" + BlockLine("_"),
       {"A" + std::string(125, ' ') + "\r"}},
      {"blank lines and stray CRs and LFs between lines are passed over",
       BlockLine("_A") + "\r\n\n\r\r\n" + BlockLine("_"), {"A" + std::string(126, ' ')}},
      {"text after the last LF is not read",
       BlockLine("_A_") + "\x02_B_" + std::string(124, ' '), {"A"}},
      {"STX bytes anywhere are taken out before counting",
       "\x02_A\x02_" + std::string(124, ' ') + "\x02\x02\r\n", {"A"}},
      {"a double-byte character whose second byte is 0x5F closes a field",
       BlockLine("_\x81\x5F" "B_"), {"\x81", "B"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadAll(c.text), c.fields) << c.what;
  }
}

TEST(Tqx100BlockStream, AFieldMayRunOverManyBlocks) {
  // The '_' is the last byte of its block, so the field opens with nothing in it and takes its
  // bytes from the 20 blocks that follow, 2560 in all.
  std::string text = BlockLine(std::string(127, ' ') + "_");
  for (int i = 0; i < 20; ++i) text += BlockLine(std::string(128, static_cast<char>('a' + i)));
  text += BlockLine("_");
  Fields fields = ReadAll(text);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0].size(), 20u * 128);
  // Byte 128 is the first of the second block, so "bbb" there shows that the blocks join in order
  // with nothing between them.
  EXPECT_EQ(fields[0].substr(128, 3), "bbb");
}

TEST(Tqx100BlockStream, TheLineTestSeesEachLineAndDecidesItsFate) {
  // Each line as the test sees it: STX taken out, its CR kept; with it the
  // field still open at that point.
  const std::string text = BlockLine("_A_B") + BlockLine("skip_C_") + BlockLine("D_E_") +
                           BlockLine("stop_F_") + BlockLine("_G_");
  // Copies again: both views are good only while the test runs, and the open field changes as
  // blocks are added.
  std::vector<std::string> seen, open_fields;
  Fields fields;
  bool walked_to_end = ReadTqx100Blocks(
      text,
      [&](std::string_view line, std::string_view open_field, size_t) {
        seen.emplace_back(line);
        open_fields.emplace_back(open_field);
        if (line.substr(0, 4) == "skip") return BlockLine::kPassOver;
        if (line.substr(0, 4) == "stop") return BlockLine::kStop;
        return BlockLine::kRead;
      },
      [&](std::string_view field) { fields.emplace_back(field); });

  EXPECT_FALSE(walked_to_end);
  // The stopping line is still shown to the test, but the one behind it is not.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], "_A_B" + std::string(124, ' ') + "\r");
  const std::string b_open = "B" + std::string(124, ' ');
  // B is open before the skipped line and, unchanged, before the next. The last entry is the
  // padding behind the '_' that closed E.
  EXPECT_EQ(open_fields, (std::vector<std::string>{"", b_open, b_open, std::string(124, ' ')}));
  // The passed-over line adds nothing: B runs on into the next line read.
  EXPECT_EQ(fields, (Fields{"A", "B" + std::string(124, ' ') + "D", "E"}));
}

TEST(Tqx100BlockStream, TellsWhereEachLineStandsInTheTextAsGiven) {
  // STX bytes inside and before lines, the extra LF of a download, a blank line.
  const std::string first = "\x02\x02" "A\x02" "B\r\n";
  // The literal is split because a hex escape would take the C as one more digit.
  const std::string second = "\n\x02" "C\r\n\r\n";
  const std::string text = first + second + "D\n";
  std::vector<size_t> offsets;
  std::vector<std::string> starts;
  ReadTqx100Blocks(
      text,
      [&](std::string_view line, std::string_view, size_t offset) {
        offsets.push_back(offset);
        starts.emplace_back(line.substr(0, 1));
        // All three lines are far shorter than 128 bytes, so reading them appends nothing and the
        // sink is not called.
        return BlockLine::kRead;
      },
      [](std::string_view) {});
  // Both pieces are 7 bytes long, which puts A at 2, C at 7 + 2 = 9 and D at 14.
  EXPECT_EQ(offsets, (std::vector<size_t>{2, first.size() + 2, first.size() + second.size()}));
  EXPECT_EQ(starts, (std::vector<std::string>{"A", "C", "D"}));
  for (size_t i = 0; i < offsets.size(); ++i) EXPECT_EQ(text.substr(offsets[i], 1), starts[i]);
}

// The first LF decides: "\r\n" passes because the CR stands before it, while STX bytes before it
// do not count.
TEST(Tqx100BlockStream, TellsWhetherTheTextHasLines) {
  struct Case {
    std::string text;
    bool has_lines;
  } cases[] = {
      {"", false},           {"no line end", false}, {"\nA\n", false},
      {"\x02\x02\nA\n", false},  // begins with LF once the STX are out
      {"A\n", true},         {"\x02" "A\n", true},   {"\r\n", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HasTqx100Lines(c.text), c.has_lines) << testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace pqv
