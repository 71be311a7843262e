/*
 * Walks through the text once with a single cursor, past blanks, sign, digits and blanks again,
 * and gives up as soon as a part does not fit.
 */
#include "settings/dialog_integer.h"

#include <cstddef>

namespace pqv {
namespace {

constexpr std::size_t kCharactersRead = 31;
// Far beyond 32 bits, yet no overflow when another digit is added.
constexpr std::int64_t kClamp = std::int64_t{1} << 40;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::int64_t> ReadDialogInteger(std::string_view text, DialogIntegerKind kind) {
  text = text.substr(0, kCharactersRead);
  std::size_t pos = 0;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  const std::size_t first = pos;

  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    if (negative && kind == DialogIntegerKind::kUnsigned) return std::nullopt;
    ++pos;
  }
  const std::size_t digits_start = pos;
  std::int64_t value = 0;
  while (pos < text.size() && IsDigit(text[pos])) {
    // Past the clamp, digits are still consumed but no longer added. The largest value possible is
    // 10 * (2^40 - 1) + 9, far inside 64 bits.
    if (value < kClamp) value = value * 10 + (text[pos] - '0');
    ++pos;
  }
  if (pos == digits_start) return std::nullopt;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  if (pos != text.size()) return std::nullopt;
  // "+0" fails on its '+', while "  000" has '0' as its first character after the blanks.
  if (value == 0 && text[first] != '0') return std::nullopt;
  return negative ? -value : value;
}

}  // namespace pqv
