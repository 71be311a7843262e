// The window's code page mapping: any bytes shown and taken back are the same
// bytes, each character shown standing for its width in bytes; text typed or
// pasted, once made storable, holds only characters that stand for bytes and
// stays as it is when made storable again.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/cp936_text.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pqv;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  std::u16string shown = Cp936ToDisplay(bytes);
  FUZZ_CHECK(DisplayToCp936(shown) == bytes, bytes);
  std::size_t width = 0;
  for (char16_t c : shown) width += c == u'\n' ? 2 : Cp936Width(c);
  FUZZ_CHECK(width == size, bytes);

  // The same bytes read as UTF-16 stand for anything a user may type.
  std::u16string typed(size / 2, u'\0');
  for (std::size_t i = 0; i < typed.size(); ++i)
    typed[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  std::u16string storable = MakeStorable(typed);
  for (char16_t c : storable) FUZZ_CHECK(c == u'\n' || Cp936Width(c) > 0, bytes);
  FUZZ_CHECK(MakeStorable(storable) == storable, bytes);
  // A character that stands for no byte would come back as '?'.
  const std::string stored = DisplayToCp936(storable);
  FUZZ_CHECK(std::count(stored.begin(), stored.end(), '?') == std::count(storable.begin(), storable.end(), u'?'),
             bytes);
  return 0;
}
