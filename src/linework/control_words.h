// The control words a point may carry after its code, parted from it by a
// space: B starts a new line of the code, E ends the line after the point, C
// closes it back to its first point.
#pragma once

#include <optional>
#include <string_view>

namespace pqv {

struct ControlWords {
  bool begin = false, end = false, close = false;
};

// The words after a code (Point::code_words) as control words, B, E and C in
// either case, parted by spaces: none set when there are no words, nullopt
// when any word is none of them (such words are no control, as "左" or "B1").
std::optional<ControlWords> ReadControlWords(std::string_view words);

}  // namespace pqv
