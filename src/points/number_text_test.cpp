/*
 * Runs ReadNumberText over a table of fields where {} means no number. Comparing whole optionals
 * keeps a refused field apart from one that holds 0.
 */
#include "points/number_text.h"

#include <gtest/gtest.h>

namespace pqv {
namespace {

TEST(ReadNumberText, TakesWholeNumbersOnly) {
  struct Case {
    const char* field;
    std::optional<double> value;
  } cases[] = {
      {"12.5", 12.5}, {" -0.25\r", -0.25}, {"+3", 3.0},  {".5", 0.5},    {"7.", 7.0},
      {"1e3", 1000.0}, {"\t4\t", 4.0},     {"", {}},     {"   ", {}},     {"-", {}},
      {".", {}},       {"1.2.3", {}},      {"12 m", {}}, {"abc", {}},    {"1e", {}},
      {"0x10", {}},    {"nan", {}},        {"inf", {}},  {"1,5", {}},
      {"1e999", {}},  {"-1e400", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadNumberText(c.field), c.value) << c.field;
}

}  // namespace
}  // namespace pqv
