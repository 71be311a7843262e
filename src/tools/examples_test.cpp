// The files of examples/: every download converts, every upload text gives a
// record for each of its lines, and the files of the one site agree with each
// other the way the instruments would make them agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "convert/angle_distance.h"
#include "convert/pcode_encoding.h"
#include "convert/pqv900_coordinates.h"
#include "convert/tqx100_coordinates.h"
#include "convert/tqx250_coordinates.h"
#include "core/numbers.h"
#include "tools/tool_io.h"
#include "upload/alignment_upload.h"
#include "upload/feature_code_upload.h"
#include "upload/point_code_upload.h"
#include "upload/pqv900_coordinate_upload.h"
#include "upload/prepare_upload.h"
#include "upload/tqx100_coordinate_upload.h"
#include "upload/tqx250_coordinate_upload.h"
#include "upload/upload_records.h"

namespace pqv {
namespace {

constexpr const char* kOrtiq = "ortiq-coordinates.txt";
constexpr const char* kPointCodes = "point-codes.txt";
constexpr const char* kFeatureCodes = "feature-codes.txt";
constexpr const char* kAlignment = "road-alignment.txt";
constexpr const char* kTqx100Coordinates = "tqx100-coordinates.download.txt";
constexpr const char* kTqx100PointCodes = "tqx100-point-codes.download.txt";
constexpr const char* kTqx250Coordinates = "tqx250-coordinates.download.txt";
constexpr const char* kTqx250Angles = "tqx250-angles.download.txt";
constexpr const char* kPqv900Coordinates = "pqv900-coordinates.download.txt";

// The record limit of the line transmitter.
constexpr std::size_t kRecordLimit = 250;

std::string Example(const char* name) {
  std::string bytes, error;
  EXPECT_TRUE(cli::ReadAllBytes(std::string(PQV120_EXAMPLES) + "/" + name, &bytes, &error))
      << error;
  return bytes;
}

// The lines of a text whose every line ends with CR LF, without their ends.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) {
      ADD_FAILURE() << "the last line has no CR LF";
      end = text.size();
    }
    std::string line(text.substr(start, end - start));
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a bare CR or LF: " << line;
    lines.push_back(std::move(line));
    start = end + 2;
  }
  return lines;
}

std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0, comma;
  while ((comma = line.find(',', start)) != std::string_view::npos) {
    fields.emplace_back(line.substr(start, comma - start));
    start = comma + 1;
  }
  fields.emplace_back(line.substr(start));
  return fields;
}

std::string WithoutTrailingSpaces(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::size_t Occurrences(std::string_view text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos;
       at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

// The TQX100 stream of an upload: its records joined again, for the groups
// and items that run on from one record into the next.
std::string Tqx100Stream(const UploadJob& job) {
  std::string stream;
  for (const std::string& record : SplitRecords(job.buffer)) stream += record;
  return stream;
}

// What the window holds once a TQX100 has sent these records: each line as the
// instrument frames it (STX, record, sequence digit, XOR check, ETX, CR LF),
// and every line after the first behind the one extra LF the receiver adds.
std::string Tqx100Window(const std::vector<std::string>& records) {
  std::string window;
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::string body = records[i] + FormatInteger(static_cast<std::int64_t>(i % 10));
    unsigned char check = 0;
    for (char byte : body) check ^= static_cast<unsigned char>(byte);
    // No example record splits a Chinese character, so every check stays
    // below 0x80 and is three plain digits.
    EXPECT_LT(check, 0x80) << records[i];
    std::string digits = FormatInteger(check);
    digits.insert(0, 3 - std::min<std::size_t>(digits.size(), 3), '0');
    if (i > 0) window += '\n';
    window += "\x02" + body + digits + "\x03\r\n";
  }
  return window;
}

TEST(Examples, EveryDownloadConvertsIntoOneLinePerPoint) {
  struct Case {
    const char* file;
    ConversionResult (*convert)(std::string_view);
    std::size_t lines;
  } cases[] = {
      {kTqx100Coordinates, ConvertTqx100Coordinates, 14},
      {kTqx100PointCodes, EncodePointCodes, 12},
      {kTqx250Coordinates, ConvertTqx250Coordinates, 14},
      // Two stations and twelve observations.
      {kTqx250Angles, ConvertAngleDistance, 14},
      {kPqv900Coordinates, ConvertPqv900Coordinates, 14},
  };
  for (const Case& c : cases) {
    ConversionResult result = c.convert(Example(c.file));
    ASSERT_TRUE(result.ok) << c.file << ": " << result.message;
    EXPECT_EQ(Lines(result.text).size(), c.lines) << c.file;
  }
}

// The TQX100 downloads are what the instrument sends for the records that the
// uploads build from the matching text.
TEST(Examples, Tqx100DownloadsHoldTheRecordsOfTheirUploadTexts) {
  struct Case {
    const char* download;
    const char* text;
    UploadBuilder build;
  } cases[] = {
      {kTqx100Coordinates, kOrtiq, BuildTqx100CoordinateUpload},
      {kTqx100PointCodes, kPointCodes, BuildPointCodeUpload},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> records = SplitRecords(c.build(Example(c.text), nullptr).buffer);
    EXPECT_EQ(Example(c.download), Tqx100Window(records)) << c.download;
  }
}

TEST(Examples, Tqx100CoordinatesComeBackAsTheOrtiqPoints) {
  const std::vector<std::string> original = Lines(Example(kOrtiq));
  ConversionResult result = ConvertTqx100Coordinates(Example(kTqx100Coordinates));
  ASSERT_TRUE(result.ok);
  const std::vector<std::string> converted = Lines(result.text);
  ASSERT_EQ(converted.size(), original.size());
  for (std::size_t i = 0; i < original.size(); ++i) {
    // The TQX100 keeps no code: the name, with the spaces of its token, stands
    // in both fields. The numbers come back digit for digit.
    const std::vector<std::string> want = Fields(original[i]), got = Fields(converted[i]);
    ASSERT_EQ(got.size(), 5u) << converted[i];
    EXPECT_EQ(WithoutTrailingSpaces(got[0]), want[0]);
    EXPECT_EQ(got[1], got[0]);
    EXPECT_EQ(std::vector(got.begin() + 2, got.end()), std::vector(want.begin() + 2, want.end()));
  }
  // Uploaded again, the converted list gives the TQX100 the same records.
  EXPECT_EQ(BuildTqx100CoordinateUpload(result.text), BuildTqx100CoordinateUpload(Example(kOrtiq)));
}

TEST(Examples, PointCodesComeBackAsThePointCodeList) {
  ConversionResult result = EncodePointCodes(Example(kTqx100PointCodes));
  ASSERT_TRUE(result.ok);
  std::vector<std::string> codes = Lines(result.text);
  for (std::string& code : codes) code = WithoutTrailingSpaces(code);  // the 10-byte fill
  EXPECT_EQ(codes, Lines(Example(kPointCodes)));
  EXPECT_EQ(BuildPointCodeUpload(result.text), BuildPointCodeUpload(Example(kPointCodes)));
}

TEST(Examples, Tqx250CoordinatesConvertIntoTheOrtiqFile) {
  ConversionResult result = ConvertTqx250Coordinates(Example(kTqx250Coordinates));
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.text, Example(kOrtiq));
}

// Every observation, reduced from its station, lands on the point of that name
// within the instrument's one second and one millimetre; the stations give
// their own coordinates.
TEST(Examples, AnglesAndDistancesReduceToTheOrtiqPoints) {
  std::vector<std::vector<std::string>> points;
  for (const std::string& line : Lines(Example(kOrtiq))) points.push_back(Fields(line));
  ConversionResult result = ConvertAngleDistance(Example(kTqx250Angles));
  ASSERT_TRUE(result.ok);
  for (const std::string& line : Lines(result.text)) {
    const std::vector<std::string> got = Fields(line);
    auto point = std::find_if(points.begin(), points.end(),
                              [&](const auto& fields) { return fields[0] == got[0]; });
    ASSERT_NE(point, points.end()) << line;
    ASSERT_EQ(got.size(), 5u) << line;
    EXPECT_EQ(got[1], (*point)[1]) << line;
    for (std::size_t i = 2; i < 5; ++i) {
      EXPECT_NEAR(ParseDouble(got[i]), ParseDouble((*point)[i]), 0.003) << line;
    }
  }
}

TEST(Examples, Pqv900DownloadIsWhatTheUploadOfTheOrtiqFileSends) {
  std::string sent;
  for (const std::string& record :
       SplitRecords(BuildPqv900CoordinateUpload(Example(kOrtiq)).buffer)) {
    sent += record + "\r\n";
  }
  EXPECT_EQ(Example(kPqv900Coordinates), sent);

  // Converted back, the PQV900's four decimals read as the ORTIQ file's values.
  ConversionResult result = ConvertPqv900Coordinates(sent);
  ASSERT_TRUE(result.ok);
  const std::vector<std::string> original = Lines(Example(kOrtiq)), converted = Lines(result.text);
  ASSERT_EQ(converted.size(), original.size());
  for (std::size_t i = 0; i < original.size(); ++i) {
    const std::vector<std::string> want = Fields(original[i]), got = Fields(converted[i]);
    ASSERT_EQ(got.size(), 5u) << converted[i];
    EXPECT_EQ(std::vector(got.begin(), got.begin() + 2),
              std::vector(want.begin(), want.begin() + 2));
    for (std::size_t f = 2; f < 5; ++f) EXPECT_EQ(ParseDouble(got[f]), ParseDouble(want[f]));
  }
}

// Every line of an upload text reaches the instrument: none is skipped, none
// ends the upload early, no code is cut, and no record passes the limit of
// the line transmitter.
TEST(Examples, EveryUploadTextGivesARecordForEachLine) {
  // What one line becomes, counted in the upload buffer.
  auto groups = [](const UploadJob& job) { return Occurrences(Tqx100Stream(job), "_+"); };
  auto items = [](const UploadJob& job) { return Occurrences(Tqx100Stream(job), "_:"); };
  auto records_before_an_empty_one = [](const UploadJob& job) {
    const std::vector<std::string> records = SplitRecords(job.buffer);
    return static_cast<std::size_t>(std::find(records.begin(), records.end(), std::string()) -
                                    records.begin());
  };
  struct Case {
    const char* file;
    UploadBuilder build;
    std::size_t (*count)(const UploadJob&);
  } cases[] = {
      {kOrtiq, BuildTqx100CoordinateUpload, +groups},
      {kOrtiq, BuildTqx250CoordinateUpload, +records_before_an_empty_one},
      {kOrtiq, BuildPqv900CoordinateUpload, +records_before_an_empty_one},
      {kPointCodes, BuildPointCodeUpload, +items},
      {kFeatureCodes, BuildFeatureCodeUpload, +records_before_an_empty_one},
      {kAlignment, BuildAlignmentUpload, +records_before_an_empty_one},
  };
  for (const Case& c : cases) {
    const std::string text = Example(c.file);
    const UploadJob job = c.build(text, nullptr);
    EXPECT_EQ(c.count(job), Lines(text).size()) << c.file;
    for (const std::string& record : SplitRecords(job.buffer)) {
      EXPECT_LE(record.size(), kRecordLimit) << c.file;
    }
  }

  // Feature codes and alignment lines go out exactly as written.
  std::vector<std::string> features;
  for (const std::string& line : Lines(Example(kFeatureCodes))) features.push_back("/Dh " + line);
  EXPECT_EQ(SplitRecords(BuildFeatureCodeUpload(Example(kFeatureCodes)).buffer), features);
  std::vector<std::string> alignment = Lines(Example(kAlignment));
  alignment.emplace_back();  // the blank line that the appended CR LF makes
  EXPECT_EQ(SplitRecords(BuildAlignmentUpload(Example(kAlignment)).buffer), alignment);
}

// Chinese codes and names are stored as code page 936, as the window holds
// them, not as UTF-8.
TEST(Examples, ChineseTextIsStoredInCodePage936) {
  const std::string traverse_point = "\xb5\xbc\xcf\xdf\xb5\xe3";  // 导线点
  const std::string road_name = "\xd0\xc2\xb8\xdb\xc2\xb7";       // 新港路
  struct Case {
    const char* file;
    const std::string& word;
  } cases[] = {
      {kOrtiq, traverse_point},
      {kPointCodes, traverse_point},
      {kFeatureCodes, traverse_point},
      {kAlignment, road_name},
      {kTqx100PointCodes, traverse_point},
      {kTqx250Coordinates, traverse_point},
      {kTqx250Angles, traverse_point},
      {kPqv900Coordinates, traverse_point},
  };
  for (const Case& c : cases) {
    EXPECT_NE(Example(c.file).find(c.word), std::string::npos) << c.file;
  }
}

}  // namespace
}  // namespace pqv
