/*
 * Checks that parsing and showing a time undo each other, and that other texts are refused.
 * Comparing text with text, not with fixed milliseconds, keeps the results independent of the
 * computer's time zone.
 */
#include "archive/archive_time.h"

#include <gtest/gtest.h>

namespace pqv::archive {
namespace {

TEST(ArchiveTime, ReadsTheTimesItShowsAndRefusesOthers) {
  std::int64_t ms = 0;
  ASSERT_TRUE(ParseLocalTime("2026-12-25 17:54:40", &ms));
  EXPECT_EQ(LocalTimeText(ms), "2026-12-25 17:54:40");
  // 999 ms later is still the same second, as the fraction is cut off and not rounded.
  EXPECT_EQ(LocalTimeText(ms + 999), "2026-12-25 17:54:40");
  struct Case {
    const char* text;
    const char* shown;  // nullptr: refused
  };
  const Case cases[] = {
      {"2026-12-25", "2026-12-25 00:00:00"},      {"2026-12-25T08:05", "2026-12-25 08:05:00"},
      {"2026-12-25 08:05:09", "2026-12-25 08:05:09"}, {"2026-13-01", nullptr},
      {"2026-12-25 08", nullptr},                  {"2026-12-25x08:05", nullptr},
      {"2026-12-25 08:05:09 junk", nullptr},       {"yesterday", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const bool parsed = ParseLocalTime(c.text, &ms);
    // A null shown text marks a refusal, so one comparison covers both kinds of case.
    EXPECT_EQ(parsed, c.shown != nullptr);
    if (parsed && c.shown) {
      EXPECT_EQ(LocalTimeText(ms), c.shown);
    }
  }
}

}  // namespace
}  // namespace pqv::archive
