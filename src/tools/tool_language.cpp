/*
 * Picks the language from the locale variables, or else from the platform, and passes it to
 * ChooseLanguage.
 */
#include "tools/tool_language.h"

#include <cstdlib>
#include <string_view>

namespace pqv::tool {

std::optional<Language> LanguageOfLocale(const char* lc_all, const char* lc_messages,
                                         const char* lang) {
  for (const char* value : {lc_all, lc_messages, lang}) {
    if (value == nullptr || *value == '\0') continue;
    // language[_territory][.codeset][@modifier]
    const std::string_view name(value);
    // For a bare "zh" find_first_of gives npos and substr keeps the whole name; "zh_TW.Big5" is
    // cut to "zh", while "zhx_YY" gives "zhx" and so English.
    const std::string_view language = name.substr(0, name.find_first_of("_.@"));
    return language == "zh" ? Language::kChinese : Language::kEnglish;
  }
  return std::nullopt;
}

Language UserLanguage() {
  static const Language language =
      LanguageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"))
          .value_or(SystemLanguage());
  return language;
}

void SpeakUserLanguage() { ChooseLanguage(UserLanguage()); }

}  // namespace pqv::tool
