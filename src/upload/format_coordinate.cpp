#include "upload/format_coordinate.h"

#include <charconv>
#include <cmath>

#include "core/numbers.h"

namespace pqv {
namespace {

// Adds one to a string of decimal digits whose first digit is a 0 that can
// take the carry.
void Increment(std::string& digits) {
  std::size_t i = digits.size() - 1;
  while (digits[i] == '9') digits[i--] = '0';
  ++digits[i];
}

// The magnitude times 1000, rounded half up on the decimal digits of its
// shortest decimal form that reads back as the same value (the digits it was
// written with).
std::string WholeMillimetres(double magnitude) {
  if (!std::isfinite(magnitude)) return FormatFixed(magnitude, 0);  // "inf", "nan"

  // Scientific form "d.ddde+XX": significant digits, first one at 10^exponent.
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
  std::string_view scientific(text, static_cast<std::size_t>(result.ptr - text));
  std::size_t e = scientific.find('e');
  std::string significant;
  for (char c : scientific.substr(0, e)) {
    if (c != '.') significant += c;
  }
  std::string_view exponent_text = scientific.substr(e + 1);  // "+XX" or "-XX"
  long exponent = 0;
  std::from_chars(exponent_text.data() + 1, exponent_text.data() + exponent_text.size(), exponent);
  if (exponent_text[0] == '-') exponent = -exponent;

  // In millimetres the first digit stands at 10^(exponent + 3): that many plus
  // one digits form the whole number, the next one decides the rounding.
  long whole_count = exponent + 3 + 1;
  std::string whole = "0";
  char next_digit = '0';
  if (whole_count > 0) {
    std::size_t count = static_cast<std::size_t>(whole_count);
    whole += significant.substr(0, count);
    if (count > significant.size()) whole.append(count - significant.size(), '0');
    if (count < significant.size()) next_digit = significant[count];
  } else if (whole_count == 0) {
    next_digit = significant[0];
  }
  if (next_digit >= '5') Increment(whole);

  std::size_t first_nonzero = whole.find_first_not_of('0');
  return first_nonzero == std::string::npos ? "0" : whole.substr(first_nonzero);
}

}  // namespace

std::string FormatCoordinate(double metres) {
  std::string digits = WholeMillimetres(std::fabs(metres));
  if (digits.size() < 9) digits.insert(0, 9 - digits.size(), '0');
  return (metres < 0 ? "-" : "+") + digits;
}

}  // namespace pqv
