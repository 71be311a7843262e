#include "tools/tool_texts.h"

#include <gtest/gtest.h>

namespace pqv::tool {
namespace {

TEST(WrapLines, ALineTooWideBreaksAtItsLastSpaceThatFitsAndKeepsItsIndent) {
  struct Case {
    const char* text;
    std::size_t columns;
    const char* wrapped;
  };
  const Case cases[] = {
      {"short\n", 10, "short\n"},
      {"  one two three four\n", 12, "  one two\n  three four\n"},
      {"  one two three four", 12, "  one two\n  three four"},
      {"a b c d e f g h\nfits\n", 5, "a b c\nd e f\ng h\nfits\n"},
      // A Chinese character takes two columns.
      {"中文 中文 中文\n", 10, "中文 中文\n中文\n"},
      // No space to break at: the line stays whole, nothing is cut.
      {"  unbreakable-word-longer-than-ten\n", 10, "  unbreakable-word-longer-than-ten\n"},
      {"word    \n", 4, "word    \n"},
      {"", 10, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WrapLines(c.text, c.columns), c.wrapped);
  }
}

}  // namespace
}  // namespace pqv::tool
