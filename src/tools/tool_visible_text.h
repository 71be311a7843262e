// Text from outside (notes, names, codes, device and file names, received
// data) on a terminal: a control byte would move the cursor, change colours
// or the window's title, so it is shown as a visible escape instead. Only
// for a terminal: a file or a pipe gets the bytes as they are.
#pragma once

#include <string>
#include <string_view>

namespace pqv::cli {

// Every byte below 0x20 and 0x7f as "\x1b" (lower-case hex), but for tab,
// line feed and a carriage return that ends a line (before a line feed). No
// byte of a code page 936 or UTF-8 character is below 0x40, so characters
// stay whole.
std::string VisibleControls(std::string_view bytes);

}  // namespace pqv::cli
