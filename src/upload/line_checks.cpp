/*
 * Computes the sequence digit and check values from its arguments alone; the counter stays with
 * the caller, who has to raise it.
 */
#include "upload/line_checks.h"

#include "core/numbers.h"

namespace pqv {

char SequenceDigit(std::int32_t counter) {
  return static_cast<char>('0' + counter % 10);
}

std::string XorCheckField(std::string_view bytes) {
  unsigned char value = 0;
  for (char c : bytes) value ^= static_cast<unsigned char>(c);
  // A signed byte gives at most four characters ("-128"), so the field has no fixed width.
  std::string text = FormatInteger(static_cast<std::int8_t>(value));
  if (text.size() == 1) return "00" + text;
  if (text.size() == 2) return "0" + text;
  return text;
}

char SumCheckByte(std::string_view bytes) {
  unsigned char sum = 0;
  for (char c : bytes) sum = static_cast<unsigned char>(sum + static_cast<unsigned char>(c));
  return static_cast<char>(sum);
}

}  // namespace pqv
