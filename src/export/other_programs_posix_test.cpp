// Round trips through GDAL's own ogr2ogr (gdal-bin) over random sites: what
// the program exports, ogr2ogr turns into a CSV with GEOMETRY=AS_XYZ, a KML,
// a GeoJSON or a Shapefile, and the import reads back the same lines: no
// height made up for a point without one, east and north the right way
// round, the codes kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/testing/temp_folder.h"
#include "export/point_export.h"
#include "export/point_import.h"
#include "export/testing/random_site.h"

namespace pqv {
namespace {

bool HasOgr2ogr() { return std::system("ogr2ogr --version >/dev/null 2>&1") == 0; }

TEST(OtherPrograms, Ogr2ogrsCsvKmlGeoJsonAndShapefileComeBackAsTheSameLines) {
  if (!HasOgr2ogr()) GTEST_SKIP() << "ogr2ogr (gdal-bin) is not installed";
  for (unsigned seed = 2027; seed < 2027 + 4; ++seed) {
    test::TempFolder dir;
    const std::vector<Point> site = test::RandomSite(seed);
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
        // Its names and codes escaped as JSON escapes them (\"), in WGS 84 to nine
        // decimals (its default of seven is a centimetre).
        {"site.geojson", "-f GeoJSON -lco RFC7946=YES -lco COORDINATE_PRECISION=9"},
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
      EXPECT_EQ(result.text, test::CoordinateLines(site)) << step.file << ", seed " << seed;
    }
  }
}

}  // namespace
}  // namespace pqv
