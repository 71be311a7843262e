// TQX200/250 download records: one text line each, fields at fixed byte
// offsets, the kind in the first four bytes. Read by the TQX200/250 coordinate
// and the angle-and-distance conversions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pqv {

inline constexpr size_t kToLineEnd = std::string_view::npos;

// True when the record's first four bytes are the kind, letter case ignored.
bool IsRecordKind(std::string_view record, std::string_view kind);

// The word at offset within width bytes (or to the end of the line): leading
// spaces passed over, then the bytes up to the next space. Only the space
// separates. Bytes beyond the end of the line read as spaces.
std::string_view ReadRecordWord(std::string_view record, size_t offset, size_t width = kToLineEnd);

// The number at offset by the strtod rules. Without a width it is not cut at
// its column: digits running on into the next column belong to it.
double ReadRecordNumber(std::string_view record, size_t offset, size_t width = kToLineEnd);

// A point (08TP, 08KI) or instrument station (02TP) coordinate record.
struct CoordinateRecord {
  std::string_view name;        // within the 14-byte name column
  std::string_view code;        // runs to the first space or the end of the line
  std::string_view code_words;  // what its column holds after it (code_words.h)
  double x = 0;                 // north, metres
  double y = 0;                 // east, metres
  double height = 0;            // metres
  bool is_station = false;
  double instrument_height = 0;  // metres, stations only
};

// Reads the record when the line is of kind 08TP, 08KI or 02TP; false otherwise.
bool ReadCoordinateRecord(std::string_view line, CoordinateRecord* record);

}  // namespace pqv
