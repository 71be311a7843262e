#include "tools/tool_visible_text.h"

#include <gtest/gtest.h>

namespace pqv::cli {
namespace {

TEST(VisibleControls, ShowsControlBytesAsEscapesAndKeepsLinesAndCharacters) {
  struct Case {
    std::string bytes;
    std::string shown;
  };
  const Case cases[] = {
      {"plain, 1.000\r\n", "plain, 1.000\r\n"},
      {"c\x1b[31mRED", "c\\x1b[31mRED"},
      {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
      {std::string("A\0B", 3), "A\\x00B"},
      {"a\rb\r", "a\\x0db\\x0d"},  // a carriage return that ends no line moves the cursor
      {"\x7f\x02\x03\x04", "\\x7f\\x02\\x03\\x04"},
      {"tab\there\n", "tab\there\n"},
      {"\xb5\xe3\xba\xc5 大桥", "\xb5\xe3\xba\xc5 大桥"},  // code page 936 and UTF-8 as they are
      {"\\x1b", "\\x1b"},
  };
  for (const Case& c : cases) EXPECT_EQ(VisibleControls(c.bytes), c.shown) << c.bytes;
}

}  // namespace
}  // namespace pqv::cli
