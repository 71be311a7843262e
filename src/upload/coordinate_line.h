// The ORTIQ coordinate line as the coordinate uploads read it:
// name, code, first number (E), second number (N), third number (H).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "upload/upload_check.h"
#include "upload/upload_lines.h"

namespace pqv {

struct CoordinateLine {
  std::size_t comma_count = 0;  // only 4 fills in the fields below
  std::string name;
  std::string code;
  double first = 0.0;
  double second = 0.0;
  double third = 0.0;
};

// Counts the commas of the line (it may end in its CR). With exactly four, the
// name is the first word of the line and the code the first word after the
// first comma (leading spaces skipped, ended by a space or comma), and the
// numbers are read by strtod rules from behind the second, third and fourth
// comma. Names and codes are taken whole, whatever their length.
CoordinateLine ParseCoordinateLine(std::string_view line);

// Checks what a coordinate record is written from: the name (and the code,
// where the record carries it) as the line stores them, zero bytes included,
// and the three numbers. point is the line as the builder parsed it.
void CheckCoordinateLine(const UploadTextLine& line, const CoordinateLine& point, bool code_sent,
                         UploadCheck& check);

// The point of an upload line with exactly four commas, checked when check is
// given (code_sent as above); nullopt for any other line, which uploads skip.
std::optional<CoordinateLine> TakeCoordinateLine(const UploadTextLine& line, bool code_sent, UploadCheck* check);

}  // namespace pqv
