// Round trips through GDAL's own ogr2ogr (gdal-bin) over random sites: what
// the program exports, ogr2ogr turns into a CSV with GEOMETRY=AS_XYZ, a KML
// or a Shapefile, and the import reads back the same lines: no height made
// up for a point without one, east and north the right way round, the codes
// kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/testing/temp_folder.h"
#include "export/point_export.h"
#include "export/point_import.h"

namespace pqv {
namespace {

bool HasOgr2ogr() { return std::system("ogr2ogr --version >/dev/null 2>&1") == 0; }

std::vector<Point> RandomSite(std::mt19937& random) {
  const char* codes[] = {"", "TREE", "\xb5\xe7\xb8\xcb" /*电杆*/, "K-9"};
  std::uniform_real_distribution<double> east(490000, 510000), north(3490000, 3510000),
      height(-5, 300);
  std::vector<Point> site;
  const size_t count = 2 + random() % 20;
  for (size_t i = 0; i < count; ++i) {
    Point p;
    p.name = (i % 3 == 0 ? "\xb5\xe3" /*点*/ : "P") + std::to_string(i + 1);
    p.code = codes[random() % std::size(codes)];
    // To the millimetre, as coordinate lines hold them.
    p.east = std::round(east(random) * 1000) / 1000;
    p.north = std::round(north(random) * 1000) / 1000;
    if (random() % 3 != 0) p.height = std::round(height(random) * 1000) / 1000;
    p.line = i + 1;
    site.push_back(p);
  }
  return site;
}

std::string LinesOf(const std::vector<Point>& site) {
  std::string lines;
  for (const Point& p : site) {
    lines += p.name + "," + p.code + "," + FormatFixed(p.east, 3) + "," + FormatFixed(p.north, 3) +
             "," + (p.height ? FormatFixed(*p.height, 3) : "") + "\r\n";
  }
  return lines;
}

TEST(OtherPrograms, Ogr2ogrsCsvKmlAndShapefileComeBackAsTheSameLines) {
  if (!HasOgr2ogr()) GTEST_SKIP() << "ogr2ogr (gdal-bin) is not installed";
  std::mt19937 random(2027);
  for (int round = 0; round < 6; ++round) {
    test::TempFolder dir;
    const std::vector<Point> site = RandomSite(random);
    ExportOptions options;
    options.format = ExportFormat::kGpkg;
    options.system.epsg = 4547;
    ASSERT_TRUE(ExportPoints(site, dir / "site.gpkg", options).ok);
    struct Step {
      const char* file;
      const char* arguments;  // of ogr2ogr, before the files
    } steps[] = {
        {"xyz.csv", "-f CSV -lco GEOMETRY=AS_XYZ"},
        {"site.kml", "-f KML -dsco NameField=name"},
        // Its default DBF code page is Latin-1, which holds no Chinese.
        {"site.shp", "-f \"ESRI Shapefile\" -lco ENCODING=UTF-8"},
    };
    for (const Step& step : steps) {
      const std::string command = std::string("ogr2ogr ") + step.arguments + " '" + dir / step.file +
                                  "' '" + dir / "site.gpkg" + "' >/dev/null 2>&1";
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
      ImportOptions back;
      back.system.epsg = 4547;
      const ImportResult result = ImportPoints(dir / step.file, back);
      ASSERT_TRUE(result.ok) << step.file << ": " << result.message;
      EXPECT_EQ(result.text, LinesOf(site)) << step.file << ", round " << round;
    }
  }
}

}  // namespace
}  // namespace pqv
