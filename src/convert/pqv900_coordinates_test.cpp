/*
 * Checks the word reader by itself, then the whole conversion on lines that convert and on texts
 * that must fail. The cases also pin down which lines the CR walk reaches: an empty line ends it,
 * and a last line without CR is left out.
 */
#include "convert/pqv900_coordinates.h"

#include <gtest/gtest.h>

#include <string>

namespace pqv {
namespace {

TEST(ReadCsvWord, TakesTheFirstWordOfAField) {
  struct Case {
    std::string field, word;
  } cases[] = {
      {"P1,100", "P1"},   {"  P1 2,x", "P1"}, {"", ""},       {",x", ""},
      {"   ", ""},        {"A\nB", "A"},      {"A\tB,", "A\tB"},  // a tab is part of the word
  };
  for (const auto& c : cases) {
    // PrintToString shows a field holding LF or a tab in escaped form, so a failure stays
    // readable.
    EXPECT_EQ(ReadCsvWord(c.field), c.word) << testing::PrintToString(c.field);
  }
}

// Cases with a line that is not converted also hold a good one, because a text that yields no line
// at all fails instead.
TEST(ConvertPqv900Coordinates, MovesTheCodeIntoSecondPlace) {
  struct Case {
    const char* what;
    std::string text;
    std::string output;
  } cases[] = {
      {"the numbers are copied as written", "P1,100.1234,200.5678,10.0000,TREE\r\n",
       "P1,TREE,100.1234,200.5678,10.0000\r\n"},
      {"spaces after the commas are passed over", "P1, 100.1, 200.2, 10.3, TREE\r\n",
       "P1,TREE,100.1,200.2,10.3\r\n"},
      {"a field keeps only its first word", "P 1,1 x,2,3,OAK TREE\r\n", "P,OAK,1,2,3\r\n"},
      {"four commas alone", ",,,,\r\n", ",,,,\r\n"},
      {"a sixth field is not read", "P1,1,2,3,C,extra\r\n", "P1,C,1,2,3\r\n"},
      {"three commas are passed over", "TITLE,1,2,3\r\nP1,1,2,3,C\r\n", "P1,C,1,2,3\r\n"},
      {"an empty line ends the walk", "A,1,2,3,C\r\n\r\nB,1,2,3,C\r\n", "A,C,1,2,3\r\n"},
      {"the last line without CR is not read", "A,1,2,3,C\r\nB,1,2,3,C", "A,C,1,2,3\r\n"},
      {"words longer than any column stay whole",
       std::string(60, 'N') + "," + std::string(60, '1') + ",2,3," + std::string(120, 'C') + "\r\n",
       std::string(60, 'N') + "," + std::string(120, 'C') + "," + std::string(60, '1') +
           ",2,3\r\n"},
  };
  for (const auto& c : cases) {
    ConversionResult result = ConvertPqv900Coordinates(c.text);
    EXPECT_TRUE(result.ok) << c.what;
    EXPECT_EQ(result.text, c.output) << c.what;
  }
}

TEST(ConvertPqv900Coordinates, FailsWithoutALineOfFourCommas) {
  // In order: no text; enough commas but no CR; a leading CR, whose empty first line ends the walk
  // before P1; and lines with three commas and with none.
  for (std::string text : {"", "P1,1,2,3,C", "\rP1,1,2,3,C\r\n", "P1,1,2,3\r\nQ\r\n"}) {
    ConversionResult result = ConvertPqv900Coordinates(text);
    EXPECT_FALSE(result.ok) << text;
    EXPECT_EQ(result.message, "转换失败") << text;
  }
}

}  // namespace
}  // namespace pqv
