// The words a code field holds after its code: the downloads and coordinate
// lines end a code at its first space, and what follows it may say how the
// point's line goes on (the code table's control words).
#pragma once

#include <string_view>

namespace pqv {

// The field's bytes behind its first word (leading spaces passed over, a word
// ends at a space), spaces around them taken off; empty when there are none.
std::string_view WordsAfterFirst(std::string_view field);

}  // namespace pqv
