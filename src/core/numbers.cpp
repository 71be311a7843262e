#include "core/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace pqv {
namespace {

bool IsCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Case-insensitive prefix test against a lower-case word.
bool StartsWithWord(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

std::string_view SkipSpace(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  return text.substr(i);
}

}  // namespace

double ParseDouble(std::string_view text) {
  text = SkipSpace(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // Only one sign may stand in front, and with no number after it strtod has
  // read nothing and gives plus zero.
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) return 0.0;
  double value = 0.0;
  if (StartsWithWord(text, "inf")) {
    value = std::numeric_limits<double>::infinity();
  } else if (StartsWithWord(text, "nan")) {
    value = std::numeric_limits<double>::quiet_NaN();
  } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
             (IsHexDigit(text[2]) || (text[2] == '.' && text.size() > 3 && IsHexDigit(text[3])))) {
    std::from_chars(text.data() + 2, text.data() + text.size(), value, std::chars_format::hex);
  } else {
    // Nothing readable is plus zero, as after a lone sign; out of range
    // from_chars leaves the value alone, so saturate to strtod's result.
    auto result = std::from_chars(text.data(), text.data() + text.size(), value,
                                  std::chars_format::general);
    if (result.ec == std::errc::invalid_argument) return 0.0;
    if (result.ec == std::errc::result_out_of_range) {
      // Either an overflow (HUGE_VAL) or an underflow (0); tell them apart by the exponent sign.
      std::string_view number(text.data(), static_cast<size_t>(result.ptr - text.data()));
      size_t e = number.find_first_of("eE");
      bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
      value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
  }
  return negative ? -value : value;
}

std::int64_t ParseInteger(std::string_view text) {
  text = SkipSpace(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // Accumulate as a negative number so that INT64_MIN fits.
  std::int64_t value = 0;
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  bool overflow = false;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    int digit = c - '0';
    if (!overflow && (value < (kMin + digit) / 10)) overflow = true;
    if (!overflow) value = value * 10 - digit;
  }
  if (overflow) return negative ? kMin : std::numeric_limits<std::int64_t>::max();
  if (negative) return value;
  return value == kMin ? std::numeric_limits<std::int64_t>::max() : -value;
}

std::string FormatFixed(double value, int decimals) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // The largest double has 309 integer digits; room for those, the point and the decimals.
  std::string out(static_cast<size_t>(320 + decimals), '\0');
  auto result = std::to_chars(out.data(), out.data() + out.size(), value,
                              std::chars_format::fixed, decimals);
  out.resize(static_cast<size_t>(result.ptr - out.data()));
  return out;
}

std::string FormatInteger(std::int64_t value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace pqv
