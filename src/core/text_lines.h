// The two ways the program walks the lines of the window's text. Both hand
// the lines over one at a time, as views into the text: a walk costs no copy
// of the text, however large it is.
#pragma once

#include <functional>
#include <string_view>

namespace pqv {

// LF line walk of the upload builders. CR LF is appended to the text; from
// position 0 a line is the text up to, not including, the next LF (so it keeps
// the CR before that LF); the next line starts after the LF. The walk ends when
// no LF is left, or when the next LF stands exactly at the start position (a
// text beginning with LF, or two LFs in a row): the lines after it are not read.
// visit returning false ends the walk as well. Only the last line, the one the
// appended CR ends, is a copy.
void WalkLinesLf(std::string_view text, const std::function<bool(std::string_view line)>& visit);

// CR line walk of the conversions. A line runs up to, not including, the next
// CR; the next one starts behind that CR, and behind one more byte if that byte
// is an LF or a CR. The walk ends when no CR stands at or after the start of the
// next line, or one stands right at it; so an empty line ends the walk, and a
// last line that no CR ends is not read. A text without CR, or one that begins
// with CR, yields no line at all.
void WalkLinesCr(std::string_view text, const std::function<void(std::string_view line)>& visit);

}  // namespace pqv
