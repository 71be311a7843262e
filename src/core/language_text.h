// A text for the user in both its languages, and the language the rooms
// below the shells give their reasons and warnings in. The window speaks
// Chinese, the command-line tools the user's language: a shell chooses once,
// at its start, before any thread runs.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace pqv {

enum class Language { kEnglish, kChinese };

// UTF-8, both with the same placeholders %1 to %9.
struct Text {
  const char* english;
  const char* chinese;
};

// The text in language, its placeholders %1 to %9 replaced by args in order.
// A placeholder without an argument stays as it is; "%%" is one "%".
std::string Say(Language language, const Text& text, std::initializer_list<std::string_view> args = {});

// The language of the rooms' reasons and warnings: Chinese unless a shell
// chose another.
void ChooseLanguage(Language language);
Language ChosenLanguage();

// The text in the chosen language.
std::string Speak(const Text& text, std::initializer_list<std::string_view> args = {});

}  // namespace pqv
