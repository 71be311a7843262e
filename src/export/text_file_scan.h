// A look over a text file before a driver reads it: what would make the
// driver misread it quietly, or spend long on it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pqv {

// A line longer than this is no line of points, whatever the format (a
// name or code longer than 1 KiB is refused on its own, see LineWriter).
inline constexpr size_t kLongestTextLine = 1 << 20;

struct TextFileScan {
  std::string refusal;            // UTF-8: why the file is not read at all, or ""
  size_t lines = 0;               // the last line counted, ended or not
  bool last_line_unended = false; // the other lines end, the last does not: cut off?
};

// A NUL byte (no text holds one; drivers take it for the end of their field
// or of the file) or a line over kLongestTextLine refuses the file, naming
// its line.
TextFileScan ScanText(std::string_view bytes);
TextFileScan ScanTextFile(const std::string& path);

// "The last line (N) has no line end ...", for the list of problems.
std::string LastLineUnendedText(const TextFileScan& scan);

}  // namespace pqv
