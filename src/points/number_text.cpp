/*
 * Checks a field by hand before ParseDouble sees it, so that words, "0x10" or "nan" are refused
 * whatever that function would make of them. An index moves past sign, digits, point and exponent,
 * and the field is a number only if it ends up at the end.
 */
#include "points/number_text.h"

#include <cmath>

#include "core/numbers.h"

namespace pqv {
namespace {

constexpr std::string_view kBlank = " \t\r";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipDigits(std::string_view text, size_t i) {
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

}  // namespace

bool IsBlankText(std::string_view field) {
  return field.find_first_not_of(kBlank) == std::string_view::npos;
}

std::optional<double> ReadNumberText(std::string_view field) {
  size_t begin = field.find_first_not_of(kBlank);
  if (begin == std::string_view::npos) return std::nullopt;
  field = field.substr(begin, field.find_last_not_of(kBlank) - begin + 1);

  size_t i = 0;
  if (field[i] == '+' || field[i] == '-') ++i;
  size_t integer_end = SkipDigits(field, i);
  size_t digits = integer_end - i;
  i = integer_end;
  if (i < field.size() && field[i] == '.') {
    size_t fraction_end = SkipDigits(field, i + 1);
    digits += fraction_end - i - 1;
    i = fraction_end;
  }
  // Digits on both sides of the point count together: "7." and ".5" have one each, "." has none.
  if (digits == 0) return std::nullopt;
  if (i < field.size() && (field[i] == 'e' || field[i] == 'E')) {
    size_t exponent = i + 1;
    if (exponent < field.size() && (field[exponent] == '+' || field[exponent] == '-')) ++exponent;
    size_t exponent_end = SkipDigits(field, exponent);
    if (exponent_end == exponent) return std::nullopt;
    i = exponent_end;
  }
  // Something is left over: "12 m" stops at index 2 and "1.2.3" at its second point.
  if (i != field.size()) return std::nullopt;
  double value = ParseDouble(field);
  if (!std::isfinite(value)) return std::nullopt;  // 1e999 is no coordinate
  return value;
}

}  // namespace pqv
