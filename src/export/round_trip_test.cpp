// Every format the points go to and come back from, over random sites: each
// point comes back with its name, its code and the control words after it,
// coordinates to the millimetre, and its height or the lack of one.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/testing/temp_folder.h"
#include "export/csv_columns.h"
#include "export/point_export.h"
#include "export/testing/random_site.h"
#include "export/point_import.h"

namespace pqv {
namespace {

TEST(RoundTrip, EveryFormatGivesTheSamePointsBack) {
  struct Case {
    const char* file;
    ExportFormat format;
    int epsg;
    char delimiter;
    CsvEncoding encoding;
    const char* columns = "";  // "": the default
    DxfLabels labels = DxfLabels::kBlocks;
  } cases[] = {
      {"site.dxf", ExportFormat::kDxf, 0, ',', CsvEncoding::kUtf8},
      {"texts.dxf", ExportFormat::kDxf, 0, ',', CsvEncoding::kUtf8, "", DxfLabels::kText},
      {"site.csv", ExportFormat::kCsv, 0, ',', CsvEncoding::kUtf8},
      {"semicolons.csv", ExportFormat::kCsv, 0, ';', CsvEncoding::kUtf8},
      // The space between a code and its control words quoted.
      {"spaces.csv", ExportFormat::kCsv, 0, ' ', CsvEncoding::kUtf8},
      {"tabs.csv", ExportFormat::kCsv, 0, '\t', CsvEncoding::kUtf8},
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
    const std::vector<Point> site = test::RandomSite(seed);
    const std::string expected = test::CoordinateLines(site);
    for (const Case& c : cases) {
      test::TempFolder dir;
      ExportOptions exporting;
      exporting.format = c.format;
      exporting.system.epsg = c.epsg;
      exporting.csv_delimiter = c.delimiter;
      exporting.csv_encoding = c.encoding;
      exporting.dxf_labels = c.labels;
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
