// The window's bytes as UTF-8 for files and terminals that want it, and back.
// Built on the lossless mapping of cp936_text: every byte string has a UTF-8
// form, and only UTF-8 whose characters code page 936 holds turns back.
#pragma once

#include <string>
#include <string_view>

namespace pqv {

// UTF-8 of the characters Cp936ToDisplay shows for the bytes.
std::string Cp936ToUtf8(std::string_view bytes);

// Whether the bytes are well-formed UTF-8 (no overlong form, no surrogate).
bool IsUtf8(std::string_view bytes);

// The code page 936 bytes of UTF-8 text; false (and *bytes unchanged) when the
// text is not valid UTF-8 or holds a character code page 936 cannot hold.
bool Utf8ToCp936(std::string_view utf8, std::string* bytes);

}  // namespace pqv
