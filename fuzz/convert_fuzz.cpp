// Every conversion of the table of kinds over any text. Unless it warned,
// what it writes must come back as the same points when the matching upload reads it:
// every ORTIQ line five fields that the coordinate uploads read as written,
// every code line a PCODE item of the same number and text. Warned or not,
// every line ends with CR LF and the output stays within a bound of the input.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/conversion_messages.h"
#include "core/numbers.h"
#include "fuzz_check.h"
#include "kinds/data_kinds.h"
#include "upload/coordinate_line.h"
#include "upload/point_code_upload.h"
#include "upload/upload_lines.h"
#include "upload/upload_records.h"

namespace pqv::fuzz {
namespace {

// "%.3f" of a finite double has at most 309 + 1 + 1 + 3 digits and marks.
constexpr std::size_t kLongestNumber = 314;

std::string_view WithoutSpacesAround(std::string_view field) {
  const std::size_t begin = field.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  return field.substr(begin, field.find_last_not_of(' ') + 1 - begin);
}

// The output's lines, each without its CR LF; every line must have one.
std::vector<std::string_view> OutputLines(std::string_view output) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find("\r\n", start);
    FUZZ_CHECK(end != std::string_view::npos, output.substr(start));
    lines.push_back(output.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

void CheckCoordinateLines(const std::vector<std::string_view>& lines, std::string_view output) {
  // The uploads walk the text as it stands in the window; a line with four
  // commas is a point, any other is passed over.
  std::vector<CoordinateLine> points;
  WalkUploadLines(output, [&](const UploadTextLine& line) {
    CoordinateLine point = ParseCoordinateLine(line.bytes);
    if (point.comma_count == 4) points.push_back(std::move(point));
  });
  FUZZ_CHECK(points.size() == lines.size(), output);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::vector<std::string_view> fields = CommaFields(lines[i]);
    FUZZ_CHECK(fields.size() == 5, lines[i]);
    const CoordinateLine& point = points[i];
    // The name and code as the uploads take them: one word each, the
    // spaces around it (the TQX100's filling) not part of it.
    FUZZ_CHECK(point.name == WithoutSpacesAround(fields[0]), lines[i]);
    FUZZ_CHECK(point.code == WithoutSpacesAround(fields[1]), lines[i]);
    const double numbers[] = {point.first, point.second, point.third};
    for (int k = 0; k < 3; ++k) {
      FUZZ_CHECK(std::isfinite(numbers[k]), lines[i]);
      FUZZ_CHECK(numbers[k] == ParseDouble(fields[2 + k]), lines[i]);
    }
  }
}

// The PCODE items of a point-code upload, in stream order: "_:", three bytes
// of number, ten of text.
std::vector<std::string> PointCodeItems(std::string_view buffer) {
  std::string stream;
  for (const std::string& record : SplitRecords(buffer)) stream += record;
  std::vector<std::string> items;
  std::size_t at = 0;
  while (stream.compare(at, 2, "_:") == 0) {
    items.push_back(stream.substr(at + 2, 13));
    at += 15;
  }
  FUZZ_CHECK(stream.compare(at, 1, "_") == 0, stream.substr(at));
  return items;
}

void CheckCodeLines(const std::vector<std::string_view>& lines, std::string_view output) {
  std::vector<std::string> items = PointCodeItems(BuildPointCodeUpload(output).buffer);
  FUZZ_CHECK(items.size() == lines.size(), output);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::size_t comma = lines[i].find(',');
    FUZZ_CHECK(comma != std::string_view::npos, lines[i]);
    std::string number = FormatInteger(std::min<std::int64_t>(ParseInteger(lines[i].substr(0, comma)), 50));
    number.insert(0, 3 - std::min<std::size_t>(3, number.size()), '0');
    std::string text(lines[i].substr(comma + 1, 10));
    text.resize(10, ' ');
    FUZZ_CHECK(items[i] == number + text, lines[i]);
  }
}

void CheckConversion(const DataKind& kind, std::string_view text) {
  ConversionResult result = kind.convert(text);
  if (!result.ok) {
    FUZZ_CHECK(result.message == kConversionFailed || result.message == kWrongFileFormat, result.message);
    return;
  }
  std::vector<std::string_view> lines = OutputLines(result.text);
  FUZZ_CHECK(!lines.empty(), text);
  // Each line brings at most its name and code bytes (the TQX100's name
  // twice) and three numbers.
  FUZZ_CHECK(result.text.size() <= 2 * text.size() + lines.size() * (3 * kLongestNumber + 6), text);
  if (!result.warnings.Empty()) return;
  // Each line needs a record of the input, four bytes or more (a warned line
  // may hold a copied CR LF of its own).
  FUZZ_CHECK(lines.size() <= text.size() / 4 + 1, text);
  switch (kind.writes) {
    case ConvertedText::kCodeLines:
      CheckCodeLines(lines, result.text);
      break;
    case ConvertedText::kOrtiqLines:
      CheckCoordinateLines(lines, result.text);
      break;
  }
}

}  // namespace
}  // namespace pqv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pqv;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const DataKind& kind : DataKinds()) {
    if (kind.convert) fuzz::CheckConversion(kind, text);
  }
  return 0;
}
