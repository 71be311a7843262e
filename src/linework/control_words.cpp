/*
 * Splits the text after a code at runs of spaces and sets one flag per control word, in any order,
 * repeats being harmless. One foreign word discards the whole result, flags already set included.
 */
#include "linework/control_words.h"

namespace pqv {

std::optional<ControlWords> ReadControlWords(std::string_view words) {
  ControlWords control;
  size_t at = 0;
  while ((at = words.find_first_not_of(' ', at)) != std::string_view::npos) {
    size_t end = words.find(' ', at);
    if (end == std::string_view::npos) end = words.size();
    const std::string_view word = words.substr(at, end - at);
    if (word == "B" || word == "b") {
      control.begin = true;
    } else if (word == "E" || word == "e") {
      control.end = true;
    } else if (word == "C" || word == "c") {
      control.close = true;
    } else {
      return std::nullopt;
    }
    at = end;
  }
  return control;
}

}  // namespace pqv
