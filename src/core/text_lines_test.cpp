#include "core/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pqv {
namespace {

using Lines = std::vector<std::string>;

Lines LfLines(std::string_view text) {
  Lines lines;
  WalkLinesLf(text, [&](std::string_view line) {
    lines.emplace_back(line);
    return true;
  });
  return lines;
}

Lines CrLines(std::string_view text) {
  Lines lines;
  WalkLinesCr(text, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

TEST(WalkLinesLf, KeepsTheCrAndStopsAtAnLfOnItsStart) {
  struct Case { std::string text; Lines lines; } cases[] = {
      {"", {"\r"}},
      {"A", {"A\r"}},
      {"A\r\nB", {"A\r", "B\r"}},
      {"A\r\nB\r\n", {"A\r", "B\r", "\r"}},
      {"A\r\n\r\nB", {"A\r", "\r", "B\r"}},   // a blank line does not end the walk
      {"A\nB\n\nC", {"A", "B"}},              // two LFs in a row do
      {"\nA", {}},                            // and so does a leading LF
      {std::string("A\0B\n", 4), {std::string("A\0B", 3), "\r"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LfLines(c.text), c.lines) << testing::PrintToString(c.text);
  }
  // The visitor can end the walk.
  Lines first;
  WalkLinesLf("A\nB\nC", [&](std::string_view line) {
    first.emplace_back(line);
    return false;
  });
  EXPECT_EQ(first, Lines{"A"});
}

TEST(WalkLinesCr, EndsAtAnEmptyLineOrAnUnfinishedOne) {
  struct Case { std::string text; Lines lines; } cases[] = {
      {"", {}},
      {"A", {}},                               // no CR at all
      {"\rA\r", {}},                           // begins with CR
      {"A\r", {"A"}},
      {"A\r\nB\r\nC", {"A", "B"}},             // C has no CR
      {"A\r\n\r\nB\r\n", {"A"}},               // empty line
      {"A\r\rB\r", {"A", "B"}},                // CR CR counts as one line end
      {"A\r\n\nB\r", {"A", "\nB"}},          // a second LF is data of the next line
      {"A\n\rB\r", {"A\n", "B"}},              // an LF before the CR is data
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CrLines(c.text), c.lines) << testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace pqv
