// The lines every upload command reads from the window's text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pqv {

// The LF line walk over the text with its zero bytes left out: a record never
// holds a zero byte, and a stray one in a loaded file costs no other byte.
std::vector<std::string> UploadLines(std::string_view text);

}  // namespace pqv
