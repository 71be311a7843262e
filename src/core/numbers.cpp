#include "core/numbers.h"

#include <algorithm>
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

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// The power of two of a hexadecimal digit's highest bit (0 for 1, 3 for 8 to F).
int TopBit(int digit) {
  int bit = 0;
  while (digit > 1) {
    digit >>= 1;
    ++bit;
  }
  return bit;
}

// The length of the number that strtod reads at the start of digits (after the
// sign and a hexadecimal "0x"): digits with at most one point, then an
// exponent part only where its mark is followed by an optional sign and a
// digit. from_chars is handed exactly this, since libstdc++'s takes "p+-3"
// for a power of two where strtod stops before the "p".
size_t NumberLength(std::string_view digits, bool hex) {
  auto is_digit = [hex](char c) { return hex ? IsHexDigit(c) : (c >= '0' && c <= '9'); };
  size_t i = 0;
  size_t mantissa_digits = 0;
  while (i < digits.size() && is_digit(digits[i])) ++i, ++mantissa_digits;
  if (i < digits.size() && digits[i] == '.') {
    ++i;
    while (i < digits.size() && is_digit(digits[i])) ++i, ++mantissa_digits;
  }
  if (mantissa_digits == 0) return 0;
  const char mark = hex ? 'p' : 'e';
  if (i < digits.size() && (digits[i] == mark || digits[i] == mark - 'a' + 'A')) {
    size_t j = i + 1;
    if (j < digits.size() && (digits[j] == '+' || digits[j] == '-')) ++j;
    if (j < digits.size() && digits[j] >= '0' && digits[j] <= '9') {
      while (j < digits.size() && digits[j] >= '0' && digits[j] <= '9') ++j;
      i = j;
    }
  }
  return i;
}

// Whether a number that from_chars found out of range is a large one (1 or
// more in magnitude) rather than a tiny one. number is digits with an optional
// point and an optional exponent part: "e" and a power of ten, or for
// hexadecimal "p" and a power of two, its digits four bits each. The power of
// the first significant digit (of its highest bit, in hexadecimal) plus the
// exponent tells. An exponent may have any number of digits: it is read
// saturated, far beyond any double either way.
bool AtLeastOne(std::string_view number, bool hex) {
  const std::int64_t digit_power = hex ? 4 : 1;
  const char exponent_mark = hex ? 'p' : 'e';

  std::int64_t power = 0;  // of the first significant digit
  bool fraction = false, significant = false;
  size_t i = 0;
  for (; i < number.size() && (number[i] | 0x20) != exponent_mark; ++i) {
    const char c = number[i];
    if (c == '.') {
      fraction = true;
    } else if (significant) {
      if (!fraction) power += digit_power;
    } else {
      if (fraction) power -= digit_power;
      if (DigitValue(c) != 0) {
        significant = true;
        if (hex) power += TopBit(DigitValue(c));
      }
    }
  }
  if (!significant) return false;

  constexpr std::int64_t kFar = std::int64_t{1} << 40;
  std::int64_t exponent = 0;
  bool exponent_negative = false;
  if (i < number.size()) ++i;  // the mark
  if (i < number.size() && (number[i] == '+' || number[i] == '-')) {
    exponent_negative = number[i++] == '-';
  }
  for (; i < number.size(); ++i) exponent = std::min(exponent * 10 + (number[i] - '0'), kFar);
  return power + (exponent_negative ? -exponent : exponent) >= 0;
}

}  // namespace

double ParseDouble(std::string_view text) {
  text = SkipSpace(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // Only one sign may stand in front, and with no number after it nothing has
  // been read: plus zero, on every platform (some C libraries keep the sign).
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) return 0.0;
  double value = 0.0;
  if (StartsWithWord(text, "inf")) {
    value = std::numeric_limits<double>::infinity();
  } else if (StartsWithWord(text, "nan")) {
    value = std::numeric_limits<double>::quiet_NaN();
  } else {
    bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
               (IsHexDigit(text[2]) || (text[2] == '.' && text.size() > 3 && IsHexDigit(text[3])));
    std::string_view digits = hex ? text.substr(2) : text;
    digits = digits.substr(0, NumberLength(digits, hex));
    auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                  hex ? std::chars_format::hex : std::chars_format::general);
    if (result.ec == std::errc::invalid_argument) return 0.0;  // no digits: plus zero
    if (result.ec == std::errc::result_out_of_range) {
      // from_chars leaves the value alone; strtod gives HUGE_VAL for a number
      // too large and zero for one too small (the denormals it can still
      // hold come back from from_chars as they are).
      std::string_view number(digits.data(), static_cast<size_t>(result.ptr - digits.data()));
      value = AtLeastOne(number, hex) ? std::numeric_limits<double>::infinity() : 0.0;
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
