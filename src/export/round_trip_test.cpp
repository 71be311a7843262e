// Every format the points go to and come back from, over random sites: each
// point comes back with its name, code, coordinates to the millimetre, and
// its height or the lack of one.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/testing/temp_folder.h"
#include "export/csv_columns.h"
#include "export/point_export.h"
#include "export/point_import.h"

namespace pqv {
namespace {

// Characters a name or code is made of: ASCII, Chinese in code page 936, the
// marks XML and CSV quote, and a byte that starts no pair of code page 936.
const std::vector<std::string> kPieces = {
    "A",  "K",  "7",  "0",  "-",  "_",  "#",  "&",  "<",  ">",  "\"", "'",  ";",
    "\xb5\xe3",   // 点
    "\xb5\xbc",   // 导
    "\xcf\xdf",   // 线
    "\xb5\xe7",   // 电
    "\xb8\xcb",   // 杆
    "\xbc\xec",   // 检
    "\xd0\xde",   // 修
    "\xbe\xae",   // 井
    "\xa1\xa3",   // 。
    "\x80",       // the euro sign
};

std::string RandomWord(std::mt19937& random, size_t min_pieces) {
  std::uniform_int_distribution<size_t> length(min_pieces, 6), piece(0, kPieces.size() - 1);
  std::string word;
  for (size_t i = length(random); i > 0; --i) word += kPieces[piece(random)];
  return word;
}

// A site of points on a millimetre grid: clusters a centimetre apart, points
// that coincide, some without height, some without code.
std::vector<Point> RandomSite(unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> metres(0, 2000), millimetres(0, 999), coin(0, 9);
  std::vector<Point> points;
  for (size_t i = 0; i < 60; ++i) {
    Point p;
    p.name = RandomWord(random, 1) + std::to_string(i);
    if (coin(random) > 2) p.code = RandomWord(random, 1);
    if (i > 0 && coin(random) < 3) {
      // A centimetre from the one before, or on it.
      const Point& before = points.back();
      p.east = before.east + (coin(random) < 5 ? 0.01 : 0.0);
      p.north = before.north;
    } else {
      p.east = 500000 + metres(random) - 1000 + millimetres(random) / 1000.0;
      p.north = 3500000 + metres(random) + millimetres(random) / 1000.0;
    }
    if (coin(random) > 1) p.height = metres(random) / 10.0 - 50 + millimetres(random) / 1000.0;
    p.line = i + 1;
    points.push_back(std::move(p));
  }
  return points;
}

std::string LinesOf(const std::vector<Point>& points) {
  std::string text;
  for (const Point& p : points) {
    text += p.name + "," + p.code + "," + FormatFixed(p.east, 3) + "," + FormatFixed(p.north, 3) +
            "," + (p.height ? FormatFixed(*p.height, 3) : "") + "\r\n";
  }
  return text;
}

TEST(RoundTrip, EveryFormatGivesTheSamePointsBack) {
  struct Case {
    const char* file;
    ExportFormat format;
    int epsg;
    char delimiter;
    CsvEncoding encoding;
    const char* columns = "";  // "": the default
  } cases[] = {
      {"site.dxf", ExportFormat::kDxf, 0, ',', CsvEncoding::kUtf8},
      {"site.csv", ExportFormat::kCsv, 0, ',', CsvEncoding::kUtf8},
      {"semicolons.csv", ExportFormat::kCsv, 0, ';', CsvEncoding::kUtf8},
      {"gbk.csv", ExportFormat::kCsv, 0, ',', CsvEncoding::kGbk},
      // Headed with the window's Chinese names, in either encoding.
      {"chinese.csv", ExportFormat::kCsv, 0, ',', CsvEncoding::kUtf8, "点名,编码,东坐标,北坐标,高程"},
      {"chinese-gbk.csv", ExportFormat::kCsv, 0, ';', CsvEncoding::kGbk, "点名,编码,东坐标,北坐标,高程"},
      {"site.geojson", ExportFormat::kGeoJson, 4547, ',', CsvEncoding::kUtf8},
      {"site.kml", ExportFormat::kKml, 4547, ',', CsvEncoding::kUtf8},
      {"site.gpkg", ExportFormat::kGpkg, 4547, ',', CsvEncoding::kUtf8},
      {"site.shp", ExportFormat::kShp, 4547, ',', CsvEncoding::kUtf8},
      {"site.dat", ExportFormat::kDat, 0, ',', CsvEncoding::kUtf8},
      {"site.xml", ExportFormat::kLandXml, 0, ',', CsvEncoding::kUtf8},
  };
  for (unsigned seed = 1; seed <= 3; ++seed) {
    const std::vector<Point> site = RandomSite(seed);
    const std::string expected = LinesOf(site);
    for (const Case& c : cases) {
      test::TempFolder dir;
      ExportOptions exporting;
      exporting.format = c.format;
      exporting.system.epsg = c.epsg;
      exporting.csv_delimiter = c.delimiter;
      exporting.csv_encoding = c.encoding;
      std::string error;
      if (*c.columns) {
        ASSERT_TRUE(ParseCsvColumns(c.columns, &exporting.csv_columns, &error)) << error;
      }
      ExportResult written = ExportPoints(site, dir / c.file, exporting);
      ASSERT_TRUE(written.ok) << c.file << ": " << written.message;

      ImportOptions importing;
      importing.system.epsg = c.epsg;
      ImportResult read = ImportPoints(dir / c.file, importing);
      ASSERT_TRUE(read.ok) << c.file << " (seed " << seed << "): " << read.message;
      EXPECT_EQ(read.points, site.size()) << c.file;
      EXPECT_EQ(read.text, expected) << c.file << " (seed " << seed << ")";
    }
  }
}

}  // namespace
}  // namespace pqv
