/*
 * Turns doubles into text and back without loss or locale, and angles into degrees, minutes and
 * seconds for reading.
 */
#include "transform/parameter_text.h"

#include <charconv>
#include <cmath>

#include "core/numbers.h"

namespace pqv {

std::string ExactText(double value) {
  char buffer[32];
  // The shortest form of a double takes at most 24 characters, so the buffer is large enough.
  const auto [end, failure] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return failure == std::errc() ? std::string(buffer, end) : FormatFixed(value, 17);
}

bool ReadExact(std::string_view text, double* value) {
  // from_chars does not accept a leading plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // Stops quietly at the first character that does not fit, hence the check of end below; *value
  // may have changed even when the answer is false.
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return failure == std::errc() && end == text.data() + text.size() && !text.empty() &&
         std::isfinite(*value);
}

std::string DegreesMinutesSeconds(double degrees) {
  const bool negative = degrees < 0;
  // In thousandths of a second, so that 59.9996" becomes the next minute.
  const long long total = std::llround(std::abs(degrees) * 3600.0 * 1000.0);
  // 1.25 degrees is 4500000 thousandths: d = 1, m = 75 % 60 = 15, ms = 0.
  const long long d = total / 3600000, m = total / 60000 % 60, ms = total % 60000;
  std::string text = negative && total != 0 ? "-" : "";
  text += std::to_string(d) + "°" + (m < 10 ? "0" : "") + std::to_string(m) + "'";
  text += (ms < 10000 ? "0" : "") + FormatFixed(static_cast<double>(ms) / 1000.0, 3) + "\"";
  return text;
}

}  // namespace pqv
