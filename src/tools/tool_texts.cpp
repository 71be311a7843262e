#include "tools/tool_texts.h"

namespace pqv::tool {

std::string Say(const Text& text, std::initializer_list<std::string_view> args) {
  return pqv::Say(UserLanguage(), text, args);
}

std::string_view InUserLanguage(std::string_view english, std::string_view chinese) {
  return UserLanguage() == Language::kChinese ? chinese : english;
}

}  // namespace pqv::tool
