/*
 * Fills the placeholders of a text chosen by language in one pass from left to right, writing to a
 * new string, so a %2 inside an argument is not replaced in turn.
 */
#include "tools/tool_texts.h"

#include <vector>

namespace pqv::tool {

std::string Say(Language language, const Text& text, std::initializer_list<std::string_view> args) {
  const std::string_view pattern = language == Language::kChinese ? text.chinese : text.english;
  const std::vector<std::string_view> values(args);
  std::string said;
  said.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    // With args {"3", "10"}, "%1 of %2%%" gives "3 of 10%"; "%10" is %1 followed by 0, and a % at
    // the very end is copied.
    if (c == '%' && next == '%') {
      said += '%';
      ++i;
    } else if (c == '%' && next >= '1' && next <= '9' &&
               static_cast<std::size_t>(next - '1') < values.size()) {
      said += values[static_cast<std::size_t>(next - '1')];
      ++i;
    } else {
      said += c;
    }
  }
  return said;
}

std::string Say(const Text& text, std::initializer_list<std::string_view> args) {
  return Say(UserLanguage(), text, args);
}

std::string_view InUserLanguage(std::string_view english, std::string_view chinese) {
  return UserLanguage() == Language::kChinese ? chinese : english;
}

}  // namespace pqv::tool
