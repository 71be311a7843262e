/*
 * Drops a field's first word and returns the rest as a view into the caller's bytes, which must
 * outlive it.
 */
#include "convert/code_words.h"

namespace pqv {

std::string_view WordsAfterFirst(std::string_view field) {
  const size_t first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t after = field.find(' ', first);
  if (after == std::string_view::npos) return {};
  const size_t begin = field.find_first_not_of(' ', after);
  if (begin == std::string_view::npos) return {};
  // For " A  B C " begin is 4 and the last non-space 6, giving "B C".
  return field.substr(begin, field.find_last_not_of(' ') - begin + 1);
}

}  // namespace pqv
