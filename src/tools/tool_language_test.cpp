// Which language the tools speak, and how their texts are filled in.
#include "tools/tool_language.h"

#include <gtest/gtest.h>

#include "tools/tool_texts.h"

namespace pqv::tool {
namespace {

TEST(ToolLanguage, TheFirstLocaleVariableSetDecides) {
  struct Case {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    std::optional<Language> expected;
  } cases[] = {
      {nullptr, nullptr, "zh_CN.UTF-8", Language::kChinese},
      {nullptr, nullptr, "zh_TW.Big5", Language::kChinese},
      {nullptr, nullptr, "zh", Language::kChinese},
      {nullptr, nullptr, "zh_CN.GB18030@stroke", Language::kChinese},
      {nullptr, nullptr, "en_GB.UTF-8", Language::kEnglish},
      {nullptr, nullptr, "C.UTF-8", Language::kEnglish},
      {nullptr, nullptr, "C", Language::kEnglish},
      {nullptr, nullptr, "POSIX", Language::kEnglish},
      {nullptr, nullptr, "zhx_YY", Language::kEnglish},  // another language code
      {"C", nullptr, "zh_CN.UTF-8", Language::kEnglish},
      {"zh_CN.UTF-8", "C", "C", Language::kChinese},
      {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", Language::kChinese},
      {"", "", "zh_CN.UTF-8", Language::kChinese},  // empty ones do not count
      {nullptr, nullptr, nullptr, std::nullopt},
      {"", "", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.lc_all ? c.lc_all : "-") << " / "
                                    << (c.lc_messages ? c.lc_messages : "-") << " / "
                                    << (c.lang ? c.lang : "-"));
    EXPECT_EQ(LanguageOfLocale(c.lc_all, c.lc_messages, c.lang), c.expected);
  }
}

TEST(ToolTexts, SayPicksTheLanguageAndFillsThePlaceholders) {
  const Text text{"%2 points read from %1 (100%%)", "从 %1 读到 %2 个点位 (100%%)"};
  EXPECT_EQ(Say(Language::kEnglish, text, {"a.csv", "3"}), "3 points read from a.csv (100%)");
  EXPECT_EQ(Say(Language::kChinese, text, {"a.csv", "3"}), "从 a.csv 读到 3 个点位 (100%)");
  // A value is put in as it is, never read for placeholders itself.
  EXPECT_EQ(Say(Language::kEnglish, text, {"%2.csv", "%1"}), "%1 points read from %2.csv (100%)");
  // Missing values leave their placeholders; a lone % stays.
  EXPECT_EQ(Say(Language::kEnglish, {"%1 and %3, 5%", ""}, {"x"}), "x and %3, 5%");
  EXPECT_EQ(Say(Language::kEnglish, {"ends in %", ""}), "ends in %");
}

}  // namespace
}  // namespace pqv::tool
