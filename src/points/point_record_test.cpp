// The small point record: its texts keep every byte at every size, its
// height tells none from 0, and its lines are numbered as the window shows them.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "points/point_set.h"
#include "points/text_line_index.h"

namespace pqv {
namespace {

// Around the sizes that change where the bytes are kept, with a NUL, a
// byte above 0x7F and code page 936's two-byte characters among them.
std::vector<std::string> TextsOfEverySize() {
  std::vector<std::string> texts = {"", std::string("\0", 1), "\xb5\xe3", std::string("A\0B", 3)};
  for (size_t size : {6, 7, 8, 14, 15, 16, 17, 1000}) {
    std::string text;
    for (size_t i = 0; i < size; ++i) text += static_cast<char>(i * 37 + 1);
    texts.push_back(text);
  }
  return texts;
}

template <typename Text>
void KeepsEveryByte() {
  for (const std::string& bytes : TextsOfEverySize()) {
    SCOPED_TRACE(bytes.size());
    Text text = bytes;
    EXPECT_EQ(text.view(), bytes);
    EXPECT_EQ(text.size(), bytes.size());
    EXPECT_EQ(std::string(text), bytes);

    Text copy = text;
    Text moved = std::move(copy);
    EXPECT_EQ(moved, text);
    EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from text is empty, and usable
    copy = "again";
    EXPECT_EQ(copy, "again");

    // Given a view of its own bytes, or itself.
    moved = moved.substr(bytes.empty() ? 0 : 1);
    EXPECT_EQ(moved.view(), bytes.substr(bytes.empty() ? 0 : 1));
    Text& same = text;
    text = same;
    EXPECT_EQ(text.view(), bytes);
    text = std::move(same);
    EXPECT_EQ(text.view(), bytes);
  }
}

TEST(PointText, KeepsEveryByteInPlaceAndOnTheHeap) {
  KeepsEveryByte<PointText>();
  KeepsEveryByte<PointName>();
}

TEST(PointText, ComparesAndJoinsAsItsBytes) {
  const std::vector<std::string> texts = TextsOfEverySize();
  for (const std::string& a : texts) {
    for (const std::string& b : texts) {
      const PointName name = a;
      const PointText code = b;
      EXPECT_EQ(name == code, a == b);
      EXPECT_EQ(name < code, a < b);
      EXPECT_EQ(name < b, a < b);
      EXPECT_EQ(name + code, a + b);
      EXPECT_EQ(name + "," + code, a + "," + b);
    }
  }
}

TEST(PointText, CopiesAndRecentCodesShareTheirBytesAndStayValues) {
  const std::string code = "\xb5\xc0\xc2\xb7\xb1\xdf\xcf\xdf";  // 道路边线: eight bytes, on the heap
  RecentTexts recent;
  PointText first = recent.Take(code);
  PointText again = recent.Take(code);
  EXPECT_EQ(first.data(), again.data());
  // Eight others push it out; then it is made anew, equal but not shared.
  for (char c = 'a'; c < 'a' + 8; ++c) recent.Take(std::string(8, c));
  EXPECT_NE(recent.Take(code).data(), first.data());
  EXPECT_EQ(recent.Take(code), first);

  // A shared block outlives whichever holder goes first, and a holder given
  // another text leaves the others as they were.
  auto* held = new PointText(first);
  first = "other text";
  again.clear();
  EXPECT_EQ(*held, code);
  PointText last = *held;
  delete held;
  EXPECT_EQ(last, code);
}

TEST(OptionalHeight, TellsNoHeightFromAHeightOfNothing) {
  OptionalHeight none;
  EXPECT_FALSE(none);
  EXPECT_EQ(std::optional<double>(none), std::nullopt);
  EXPECT_EQ(OptionalHeight(std::nullopt), none);

  for (double metres : {0.0, -0.0, 48.275, -1e300, std::numeric_limits<double>::infinity()}) {
    OptionalHeight height = metres;
    ASSERT_TRUE(height);
    EXPECT_EQ(*height, metres);
    EXPECT_EQ(std::optional<double>(height), metres);
    EXPECT_NE(height, none);
  }
  OptionalHeight height = std::optional<double>(2.5);
  EXPECT_EQ(height.value_or(0), 2.5);
  height.reset();
  EXPECT_EQ(height.value_or(7), 7);
}

TEST(TextLineIndex, NumbersLinesAsTheWindowDoesInAnyOrderOfAsking) {
  // CR LF ends a line; a lone CR or LF does not.
  const std::string text = "a\r\nb\rc\nd\r\n\r\ne";
  const std::vector<std::pair<size_t, size_t>> offsets_and_lines = {
      {0, 1}, {2, 1}, {3, 2}, {8, 2}, {9, 2}, {10, 3}, {12, 4}, {13, 4}, {99, 4}};
  TextLineIndex forward(text);
  EXPECT_EQ(forward.LineCount(), 4u);
  for (const auto& [offset, line] : offsets_and_lines) EXPECT_EQ(forward.LineOf(offset), line) << offset;
  TextLineIndex backward(text);
  for (auto it = offsets_and_lines.rbegin(); it != offsets_and_lines.rend(); ++it) {
    EXPECT_EQ(backward.LineOf(it->first), it->second) << it->first;
  }
}

}  // namespace
}  // namespace pqv
