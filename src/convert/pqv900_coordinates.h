// ORTIQ coordinates from PQV900 data (command 32783).
#pragma once

#include <array>
#include <string_view>

#include "convert/conversion_result.h"

namespace pqv {

// The word at the start of a comma-separated field: leading spaces passed
// over, then the bytes up to the first space, comma, LF or the end of the text.
std::string_view ReadCsvWord(std::string_view field);

// The five words of a PQV900 line (name, y, x, height, code): false when the
// line has fewer than four commas. Word 1 from the start of the line, words 2
// to 5 from behind each of the first four commas; whatever follows a fifth
// comma is not read.
bool ReadPqv900Words(std::string_view line, std::array<std::string_view, 5>* words);

// What the line's code field (behind the fourth comma, up to a fifth comma or
// an LF) holds after the code (code_words.h).
std::string_view ReadPqv900CodeWords(std::string_view line);

// Every line of the CR line walk with four commas or more (name, y, x, height,
// code) becomes name, code, y, x, height, the numbers copied as written.
// "转换失败" when there is none.
ConversionResult ConvertPqv900Coordinates(std::string_view text);

}  // namespace pqv
