/*
 * Keeps one language for the whole process and fills the placeholders of two-language texts; Speak
 * passes the chosen language to Say, which goes over the pattern once, so a % inside an argument
 * is not expanded again.
 */
#include "core/language_text.h"

#include <atomic>
#include <vector>

namespace pqv {
namespace {

std::atomic<Language> chosen{Language::kChinese};

}  // namespace

std::string Say(Language language, const Text& text, std::initializer_list<std::string_view> args) {
  const std::string_view pattern = language == Language::kChinese ? text.chinese : text.english;
  const std::vector<std::string_view> values(args);
  std::string said;
  said.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // A '%' at the very end is paired with NUL, matches neither case and is copied as it is.
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    if (c == '%' && next == '%') {
      said += '%';
      ++i;
    } else if (c == '%' && next >= '1' && next <= '9' &&
               static_cast<std::size_t>(next - '1') < values.size()) {
      // With two arguments %2 is index 1 and is replaced, while %3 is index 2 and falls through to
      // the plain copy.
      said += values[static_cast<std::size_t>(next - '1')];
      ++i;
    } else {
      said += c;
    }
  }
  return said;
}

void ChooseLanguage(Language language) { chosen.store(language, std::memory_order_relaxed); }

Language ChosenLanguage() { return chosen.load(std::memory_order_relaxed); }

std::string Speak(const Text& text, std::initializer_list<std::string_view> args) {
  return Say(ChosenLanguage(), text, args);
}

}  // namespace pqv
