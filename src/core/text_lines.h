// The two ways the program walks the lines of the window's text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pqv {

// LF line walk of the upload builders. CR LF is appended to the text; from
// position 0 a line is the text up to, not including, the next LF (so it keeps
// the CR before that LF); the next line starts after the LF. The walk ends when
// no LF is left, or when the next LF stands exactly at the start position (a
// text beginning with LF, or two LFs in a row): the lines after it are not read.
std::vector<std::string> WalkLinesLf(std::string_view text);

// CR line walk of the conversions. A line runs up to, not including, the next
// CR; the next one starts behind that CR, and behind one more byte if that byte
// is an LF or a CR. The walk ends when no CR stands at or after the start of the
// next line, or one stands right at it; so an empty line ends the walk, and a
// last line that no CR ends is not read. A text without CR, or one that begins
// with CR, yields no line at all.
std::vector<std::string_view> WalkLinesCr(std::string_view text);

}  // namespace pqv
