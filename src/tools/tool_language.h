// The language the command-line tools speak to their user: Chinese where the
// user's locale, or on Windows the display language, is Chinese; English
// otherwise.
#pragma once

#include <optional>

#include "core/language_text.h"

namespace pqv::tool {

using pqv::Language;

// The language of the first of LC_ALL, LC_MESSAGES and LANG that is set and
// not empty, as the C library takes them: Chinese for a locale of the
// language zh ("zh_CN.UTF-8", "zh_TW", "zh"), English for every other one
// ("C", "en_GB.UTF-8"); nullopt when none is set.
std::optional<Language> LanguageOfLocale(const char* lc_all, const char* lc_messages,
                                         const char* lang);

// The platform's part: the language where no locale variable names one.
// Windows' display language (GetUserDefaultUILanguage); elsewhere the C
// locale's, English.
Language SystemLanguage();

// The locale variables of this process, else SystemLanguage(); decided once.
Language UserLanguage();

// Makes the rooms' reasons and warnings speak UserLanguage(): a tool's
// first step.
void SpeakUserLanguage();

}  // namespace pqv::tool
