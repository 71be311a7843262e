/*
 * Reads fields out of fixed-column record lines. ReadCoordinateRecord checks the kind first, then
 * takes words and numbers through Column, which gives an empty view for a column the line does not
 * reach. A short line is therefore still a record, with empty words and zeros. The words are views
 * and must not outlive the line's bytes.
 */
#include "convert/tqx250_record.h"

#include "convert/code_words.h"
#include "core/numbers.h"

namespace pqv {
namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The bytes of the column; whatever lies beyond the line would be spaces.
std::string_view Column(std::string_view record, size_t offset, size_t width) {
  // substr throws when the offset lies past the end, so short lines have to be caught here.
  if (offset >= record.size()) return {};
  return record.substr(offset, width);
}

// Every record whose kind begins with "08" is 84 bytes long, every other 100;
// the code is the last 16-byte column of either.
size_t CodeOffset(std::string_view record) {
  constexpr size_t kCodeWidth = 16;
  // The code thus starts at 84 - 16 = 68 for a point and at 100 - 16 = 84 for a station.
  size_t length = record.substr(0, 2) == "08" ? 84 : 100;
  return length - kCodeWidth;
}

}  // namespace

bool IsRecordKind(std::string_view record, std::string_view kind) {
  if (record.size() < kind.size()) return false;
  for (size_t i = 0; i < kind.size(); ++i) {
    if (AsciiUpper(record[i]) != AsciiUpper(kind[i])) return false;
  }
  return true;
}

std::string_view ReadRecordWord(std::string_view record, size_t offset, size_t width) {
  std::string_view column = Column(record, offset, width);
  size_t begin = column.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  column.remove_prefix(begin);
  return column.substr(0, column.find(' '));
}

double ReadRecordNumber(std::string_view record, size_t offset, size_t width) {
  return ParseDouble(Column(record, offset, width));
}

bool ReadCoordinateRecord(std::string_view line, CoordinateRecord* record) {
  bool station = IsRecordKind(line, "02TP");
  // Returns before the record is touched, so a refused line leaves the caller's values as they
  // were.
  if (!station && !IsRecordKind(line, "08TP") && !IsRecordKind(line, "08KI")) return false;
  *record = CoordinateRecord{};
  record->name = ReadRecordWord(line, 6, 14);
  // With the x column empty and a 7 at offset 36, both x and y read 7.
  record->x = ReadRecordNumber(line, 20);
  record->y = ReadRecordNumber(line, 36);
  record->height = ReadRecordNumber(line, 52);
  record->code = ReadRecordWord(line, CodeOffset(line));
  record->code_words = WordsAfterFirst(Column(line, CodeOffset(line), kToLineEnd));
  record->is_station = station;
  if (station) record->instrument_height = ReadRecordNumber(line, 68);
  return true;
}

}  // namespace pqv
