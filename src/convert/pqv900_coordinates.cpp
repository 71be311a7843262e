/*
 * Turns comma-separated lines into ORTIQ lines. The conversion walks the text by CR, splits each
 * line into five words and passes over those that ReadPqv900Words refuses. The words are views
 * into the text and no number is parsed, so nothing is rounded.
 */
#include "convert/pqv900_coordinates.h"

#include <algorithm>
#include <array>
#include <string>

#include "convert/code_words.h"
#include "convert/conversion_messages.h"
#include "convert/ortiq_line.h"
#include "core/text_lines.h"

namespace pqv {

std::string_view ReadCsvWord(std::string_view field) {
  size_t begin = field.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  field.remove_prefix(begin);
  // For "  ,5" the comma is the first byte after the spaces, so an empty field gives an empty word
  // and not the 5.
  return field.substr(0, field.find_first_of(" ,\n"));
}

bool ReadPqv900Words(std::string_view line, std::array<std::string_view, 5>* words) {
  if (std::count(line.begin(), line.end(), ',') < 4) return false;
  (*words)[0] = ReadCsvWord(line);
  size_t comma = line.find(',');
  for (size_t i = 1; i < words->size(); ++i) {
    (*words)[i] = ReadCsvWord(line.substr(comma + 1));
    // The comma count guarantees a position for each word read; the search after the last word may
    // give npos, which is no longer used.
    comma = line.find(',', comma + 1);
  }
  return true;
}

std::string_view ReadPqv900CodeWords(std::string_view line) {
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    const size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  // With "P1,1,2,3,TREE old,x" this is "TREE old,x", and the cut at the fifth comma leaves "TREE
  // old".
  const std::string_view field = line.substr(start);
  return WordsAfterFirst(field.substr(0, field.find_first_of(",\n")));
}

ConversionResult ConvertPqv900Coordinates(std::string_view text) {
  return RunConversion([text](ConversionOutput& out) -> std::string {
    WalkLinesCr(text, [&](std::string_view line) {
      std::array<std::string_view, 5> words;
      if (!ReadPqv900Words(line, &words)) return;
      AppendOrtiqLine(out, words[0], words[4], words[1], words[2], words[3]);
    });
    return out.Lines() == 0 ? kConversionFailed : "";
  });
}

}  // namespace pqv
