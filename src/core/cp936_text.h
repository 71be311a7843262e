// The window's bytes as characters to show, and back, without losing a byte.
//
// The window holds bytes of code page 936. To show them, every byte string is
// turned into UTF-16 characters one to one:
//   - a valid double-byte pair becomes its character, ASCII stays ASCII, 0x80
//     is the euro sign, TAB stays a tab;
//   - CR LF becomes one line break ('\n');
//   - every other byte has a mark of its own: C0 control bytes (a lone CR or LF,
//     NUL, STX, ETX, EOT ...) and DEL show as their control pictures U+2400 ..
//     U+2421, a byte 0x81 .. 0xFF that starts no valid pair shows as U+EF00 +
//     byte, a private-use character that code page 936 does not use.
// Each character shown stands for a fixed number of bytes (its width), so
// byte positions and character positions translate by adding widths, and
// DisplayToCp936(Cp936ToDisplay(b)) == b for every byte string b.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pqv {

std::u16string Cp936ToDisplay(std::string_view bytes);

// The bytes the characters stand for. A line break ('\n', U+2028 or U+2029)
// is CR LF. A character that stands for no byte (see Cp936Width) is written
// as '?'; MakeStorable lets no such character through.
std::string DisplayToCp936(std::u16string_view text);

// How many bytes the character stands for: 1 or 2; 0 when code page 936
// cannot hold it.
std::size_t Cp936Width(char16_t c);

// Text typed or pasted, made fit for the window: CR LF, lone CR, U+2028 and
// U+2029 become '\n'; a control character becomes the mark of its byte; a
// character code page 936 cannot hold (a surrogate pair counting as one)
// becomes a visible '?'.
std::u16string MakeStorable(std::u16string_view text);

}  // namespace pqv
