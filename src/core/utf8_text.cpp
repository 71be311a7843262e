/*
 * Converts between code page 936 bytes and UTF-8 by way of the 16-bit display form of cp936_text.
 * Cp936ToUtf8 encodes each display unit with AppendUtf8. IsUtf8 and Utf8ToCp936 share the strict
 * decoder NextUtf8, so what one rejects as malformed the other rejects too.
 */
#include "core/utf8_text.h"

#include <cstdint>

#include "core/cp936_text.h"

namespace pqv {
namespace {

// Puts the high bits in the lead byte and six bits in each byte after it: U+4E2D becomes E4 B8 AD.
// It does not check for surrogates; the caller must not pass one.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The next character of UTF-8 text at *i, or false for a malformed,
// overlong or surrogate sequence.
bool NextUtf8(std::string_view text, size_t* i, char32_t* c) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(*i);
  // The lead's high bits give the length; a continuation byte, or F8 and above, gives 0.
  size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || *i + length > text.size()) return false;
  // The shifted mask removes the length marker: for length 3 it is 0x0F, so E4 leaves 4.
  char32_t value = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(*i + k) & 0xC0) != 0x80) return false;
    value = (value << 6) | (byte(*i + k) & 0x3F);
  }
  // Indexed by length, to catch overlong forms: C0 AF decodes to 0x2F, below the 0x80 that two
  // bytes must reach.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return false;
  }
  *i += length;
  *c = value;
  return true;
}

}  // namespace

std::string Cp936ToUtf8(std::string_view bytes) {
  std::u16string shown = Cp936ToDisplay(bytes);
  std::string out;
  out.reserve(shown.size() * 3);
  // The display form holds no surrogates: every unit is one character.
  for (char16_t c : shown) AppendUtf8(out, c);
  return out;
}

bool IsUtf8(std::string_view bytes) {
  char32_t ignored;
  for (size_t i = 0; i < bytes.size();) {
    if (!NextUtf8(bytes, &i, &ignored)) return false;
  }
  return true;
}

bool Utf8ToCp936(std::string_view utf8, std::string* bytes) {
  std::u16string characters;
  characters.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t c;
    // Checked before the cast, which would cut a larger character down to a different one.
    if (!NextUtf8(utf8, &i, &c) || c > 0xFFFF) return false;
    char16_t unit = static_cast<char16_t>(c);
    // A single character without a code page 936 form refuses the whole text; *bytes is written
    // only after the loop.
    if (Cp936Width(unit) == 0) return false;
    characters.push_back(unit);
  }
  *bytes = DisplayToCp936(characters);
  return true;
}

}  // namespace pqv
