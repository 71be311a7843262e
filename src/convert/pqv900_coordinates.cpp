#include "convert/pqv900_coordinates.h"

#include <algorithm>
#include <array>
#include <string>

#include "convert/conversion_messages.h"
#include "convert/ortiq_line.h"
#include "core/text_lines.h"

namespace pqv {

std::string_view ReadCsvWord(std::string_view field) {
  size_t begin = field.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  field.remove_prefix(begin);
  return field.substr(0, field.find_first_of(" ,\n"));
}

ConversionResult ConvertPqv900Coordinates(std::string_view text) {
  return RunConversion([text](ConversionOutput& out) -> std::string {
    WalkLinesCr(text, [&](std::string_view line) {
      if (std::count(line.begin(), line.end(), ',') < 4) return;
      // Word 1 from the start of the line, words 2 to 5 from behind each of the
      // first four commas; whatever follows a fifth comma is not read.
      std::array<std::string_view, 5> words;
      words[0] = ReadCsvWord(line);
      size_t comma = line.find(',');
      for (size_t i = 1; i < words.size(); ++i) {
        words[i] = ReadCsvWord(line.substr(comma + 1));
        comma = line.find(',', comma + 1);
      }
      AppendOrtiqLine(out, words[0], words[4], words[1], words[2], words[3]);
    });
    return out.Lines() == 0 ? kConversionFailed : "";
  });
}

}  // namespace pqv
