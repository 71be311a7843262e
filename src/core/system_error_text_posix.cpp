#include <locale.h>
#include <string.h>

#include "core/system_error_text.h"

#include "core/language_text.h"

namespace pqv {

std::string SystemErrorText(unsigned long error) {
  // Made once and kept for the run: the threads share it, and strerror_l
  // only reads it.
  static const locale_t chinese = newlocale(LC_ALL_MASK, "zh_CN.UTF-8", nullptr);
  static const locale_t english = newlocale(LC_ALL_MASK, "C", nullptr);
  const int code = static_cast<int>(error);
  const locale_t chosen = ChosenLanguage() == Language::kChinese ? chinese : english;
  return chosen != nullptr ? strerror_l(code, chosen) : strerror(code);
}

}  // namespace pqv
