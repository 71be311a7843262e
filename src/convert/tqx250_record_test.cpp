/*
 * Tests the field readers below the conversions on short literal records, where offset and width
 * are given directly. The word cases fix what separates and what cuts a word, the number cases set
 * the same digits with and without a width side by side, and the kind cases cover letter case and
 * length.
 */
#include "convert/tqx250_record.h"

#include <gtest/gtest.h>

namespace pqv {
namespace {

TEST(Tqx250Record, ReadsAWordUpToTheNextSpace) {
  struct Case {
    std::string record;
    size_t offset, width;
    std::string word;
  } cases[] = {
      {"08TP  P1   rest", 6, 14, "P1"},
      {"08TP  ABCDEFGHIJKLMNOP", 6, 14, "ABCDEFGHIJKLMN"},  // cut by the width
      {"08TP    P\t1 X", 6, 14, "P\t1"},                  // only the space separates
      {"08TP      ", 6, 14, ""},
      {"08TP", 6, 14, ""},                                // beyond the line: spaces
      {"code from here to the end", 5, kToLineEnd, "from"},
      {"x" + std::string(70, ' ') + "LONGERTHANSIXTEENBYTES", 68, kToLineEnd,
       "LONGERTHANSIXTEENBYTES"},
  };
  // The result is a view into c.record, which outlives the comparison.
  for (const auto& c : cases) {
    EXPECT_EQ(ReadRecordWord(c.record, c.offset, c.width), c.word) << c.record;
  }
}

// A width of 4 leaves "12.5" of "12.5678". Blank, non-numeric and too short records all give 0, so
// a caller cannot tell them from a written zero.
TEST(Tqx250Record, ReadsANumberOnlyCutWhereAWidthIsGiven) {
  struct Case {
    std::string record;
    size_t offset, width;
    double number;
  } cases[] = {
      {"    12.5", 4, kToLineEnd, 12.5},
      {"    12.5678", 4, 4, 12.5},
      {"    12.5678", 4, kToLineEnd, 12.5678},
      {"      ", 4, 2, 0},
      {"    abc", 4, kToLineEnd, 0},
      {"   ", 4, kToLineEnd, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadRecordNumber(c.record, c.offset, c.width), c.number) << c.record;
  }
}

TEST(Tqx250Record, MatchesTheKindWithoutRegardToCase) {
  EXPECT_TRUE(IsRecordKind("08tp rest", "08TP"));
  EXPECT_TRUE(IsRecordKind("09f1", "09F1"));
  // One byte short of the kind, so it must fail on length before bytes are compared.
  EXPECT_FALSE(IsRecordKind("08T", "08TP"));
  EXPECT_FALSE(IsRecordKind("08TX", "08TP"));
}

}  // namespace
}  // namespace pqv
