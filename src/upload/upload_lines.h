// The lines every upload command reads from the window's text, one at a time.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace pqv {

struct UploadTextLine {
  std::size_t number;          // the window's line number, from 1
  std::string_view bytes;      // as the builders read it: zero bytes left out, its CR kept
  std::string_view as_stored;  // the same with its zero bytes, for the checks
};

// The LF line walk over the text with its zero bytes left out: a record never
// holds a zero byte, and a stray one in a loaded file costs no other byte (the
// checks refuse one that would go into a record). A line of zero bytes alone
// is an empty line and ends the walk. The views live only during the call.
void WalkUploadLines(std::string_view text,
                     const std::function<void(const UploadTextLine& line)>& visit);

}  // namespace pqv
