// Over random sites, in every import format: a feature without usable
// coordinates (an empty or missing geometry, an empty coordinate list, NaN or
// infinite values) is never a point. It is listed by its name and skipped,
// and the points around it come in as they are.
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/testing/temp_folder.h"
#include "export/gdal_runtime.h"
#include "export/point_import.h"

namespace pqv {
namespace {

// A point of a generated site. A bad one gets numbers too, but each format's writer leaves out or
// spoils what makes it a place, choosing the way by bad.
struct SitePoint {
  std::string name;
  double east, north, height;
  int bad;  // 0: a good point; else which kind of missing coordinates, 1..3
};

// Good points near CM 114E with bad ones among them at random places.
std::vector<SitePoint> RandomSite(std::mt19937& random) {
  // East stays within 20 km of the false easting of 500000, on both sides of the central meridian.
  std::uniform_real_distribution<double> east(480000, 520000), north(3400000, 3600000),
      height(-10, 900);
  std::vector<SitePoint> site;
  const int count = 3 + static_cast<int>(random() % 10);
  for (int i = 0; i < count; ++i) {
    // About one point in three is bad, its kind drawn evenly from 1 to 3. A site has 3 to 12
    // points, so now and then all of them are bad, a case the test handles separately.
    const int bad = random() % 3 == 0 ? 1 + static_cast<int>(random() % 3) : 0;
    // The name tells good from bad and gives the place in the site, such as G1 or B2. Within
    // braces the draws run from left to right, so east, north and height take their random numbers
    // in a settled order.
    site.push_back({(bad ? "B" : "G") + std::to_string(i + 1), east(random), north(random),
                    height(random), bad});
  }
  return site;
}

// The files in the grid and the expected text share this rounding to millimetres, which is what
// lets them be compared as text.
std::string Fixed(double value) { return FormatFixed(value, 3); }

// CSV and .dat: a line a point, its name, then `after_name`, east and north
// (or the bad kind's "nothing"), height.
std::string CommaLines(const std::vector<SitePoint>& site, std::string text,
                       const std::string& after_name, const std::vector<std::string>& bad) {
  // The table bad is indexed by kind, so its entry 0 is filler that a good point does not reach. A
  // bad point keeps its name and height; only the part for east and north is replaced.
  for (const SitePoint& p : site) {
    text += p.name + after_name + (p.bad ? bad[p.bad] : Fixed(p.east) + "," + Fixed(p.north)) +
            "," + Fixed(p.height) + "\r\n";
  }
  return text;
}

std::string Csv(const std::vector<SitePoint>& site) {
  // Besides blanks and "nan" there is 1e999, which looks like an ordinary number but is beyond the
  // range of a double.
  return CommaLines(site, "name,east,north,height\r\n", ",", {"", ",,", "nan,nan", "inf,1e999"});
}

std::string Dat(const std::vector<SitePoint>& site) {
  // The doubled comma leaves the code empty: a good line is "G1,,east,north,height", and the first
  // bad kind gives "B2,,,,height".
  return CommaLines(site, "", ",,", {"", ",", "nan,nan", "inf,-inf"});
}

std::string LandXml(const std::vector<SitePoint>& site) {
  std::string text = "<?xml version=\"1.0\"?>\n<LandXML><CgPoints>\n";
  for (const SitePoint& p : site) {
    // An empty text, two numbers that are NaN, and three fields of which only the height is
    // usable: the last two have an acceptable number of fields, so counting them does not catch
    // these.
    const char* bad[] = {"", "", "NaN NaN", "INF -INF 3"};
    text += "<CgPoint name=\"" + p.name + "\">" +
            (p.bad ? std::string(bad[p.bad])
                   : Fixed(p.north) + " " + Fixed(p.east) + " " + Fixed(p.height)) +
            "</CgPoint>\n";
  }
  return text + "</CgPoints></LandXML>\n";
}

std::string Dxf(const std::vector<SitePoint>& site) {
  std::string text = "  0\nSECTION\n  2\nENTITIES\n";
  for (const SitePoint& p : site) {
    // Kinds 2 and 3 spoil one coordinate each and leave the other good, so a reader has to check
    // both.
    const std::string x = p.bad == 2 ? "nan" : Fixed(p.east), y = p.bad == 3 ? "inf" : Fixed(p.north);
    text += "  0\nINSERT\n  8\n0\n  2\nPT\n 66\n1\n";
    // Kind 1 has no groups 10 and 20 of its own, yet the ATTRIB below has them, both 0. Taking
    // those for the insert's would invent a point at the origin.
    if (p.bad != 1) text += " 10\n" + x + "\n 20\n" + y + "\n";
    text += " 30\n" + Fixed(p.height) + "\n  0\nATTRIB\n  8\nPTS\n 10\n0\n 20\n0\n 40\n1\n  1\n" +
            p.name + "\n  2\nNAME\n  0\nSEQEND\n";
  }
  return text + "  0\nENDSEC\n  0\nEOF\n";
}

// Longitude and latitude of the grid's points, as the geographic formats hold them.
struct Degrees {
  Degrees() {
    StartGdal();
    grid.importFromEPSG(4547);
    degrees.importFromEPSG(4326);
    // Without this GDAL follows the authority's axis order, which for EPSG:4326 puts latitude
    // first. It is set on both systems before the transformation is made from them.
    grid.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    degrees.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    to.reset(OGRCreateCoordinateTransformation(&grid, &degrees));
  }
  std::pair<double, double> Of(const SitePoint& p) {
    // Transform overwrites its arguments: east and north go in, longitude and latitude come out.
    double x = p.east, y = p.north;
    to->Transform(1, &x, &y);
    return {x, y};
  }
  OGRSpatialReference grid, degrees;
  std::unique_ptr<OGRCoordinateTransformation> to;
};

std::string GeoJson(const std::vector<SitePoint>& site, Degrees& degrees) {
  std::string text = R"({"type":"FeatureCollection","features":[)";
  for (const SitePoint& p : site) {
    const auto [lon, lat] = degrees.Of(p);
    // A null geometry, a point with an empty list, and NaN with Infinity, words that strict JSON
    // does not have but a lenient reader may accept.
    const char* bad[] = {"", "null", R"({"type":"Point","coordinates":[]})",
                         R"({"type":"Point","coordinates":[NaN,Infinity]})"};
    text += std::string(&p == &site.front() ? "" : ",") +
            R"({"type":"Feature","properties":{"name":")" + p.name + R"("},"geometry":)" +
            (p.bad ? std::string(bad[p.bad])
                   : R"({"type":"Point","coordinates":[)" + FormatFixed(lon, 9) + "," +
                         FormatFixed(lat, 9) + "," + Fixed(p.height) + "]}") +
            "}";
  }
  return text + "]}";
}

std::string Kml(const std::vector<SitePoint>& site, Degrees& degrees) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>\n";
  for (const SitePoint& p : site) {
    const auto [lon, lat] = degrees.Of(p);
    // A placemark with no geometry at all, a Point without coordinates, and a coordinates element
    // with nothing in it.
    const char* bad[] = {"", "", "<Point></Point>", "<Point><coordinates></coordinates></Point>"};
    text += "<Placemark><name>" + p.name + "</name>" +
            (p.bad ? std::string(bad[p.bad])
                   : "<Point><coordinates>" + FormatFixed(lon, 9) + "," + FormatFixed(lat, 9) +
                         "," + Fixed(p.height) + "</coordinates></Point>") +
            "</Placemark>\n";
  }
  return text + "</Document></kml>\n";
}

// A GeoPackage or Shapefile written through GDAL: no geometry, an empty
// point, NaN coordinates.
bool WriteWithGdal(const std::vector<SitePoint>& site, const std::string& path,
                   const char* driver_name, Degrees& degrees) {
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driver_name);
  GDALDataset* dataset = driver ? driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr) : nullptr;
  if (!dataset) return false;
  OGRLayer* layer = dataset->CreateLayer("points", &degrees.grid, wkbPoint25D, nullptr);
  OGRFieldDefn name("name", OFTString);
  bool ok = layer && layer->CreateField(&name) == OGRERR_NONE;
  for (const SitePoint& p : site) {
    // Leaves the loop rather than the function, so that the dataset is still closed after a
    // failure.
    if (!ok) break;
    OGRFeature feature(layer->GetLayerDefn());
    feature.SetField("name", p.name.c_str());
    OGRPoint at(p.east, p.north, p.height);
    // Kind 2 sets a geometry that is empty, kind 3 one whose x alone is NaN, and kind 1 sets none.
    // SetGeometry copies the point, so the local one may go out of scope.
    if (p.bad == 2) at.empty();
    if (p.bad == 3) at.setX(std::numeric_limits<double>::quiet_NaN());
    if (p.bad != 1) feature.SetGeometry(&at);
    ok = layer->CreateFeature(&feature) == OGRERR_NONE;
  }
  // Closing writes out what GDAL still holds; the import opens the same path right afterwards.
  GDALClose(dataset);
  return ok;
}

TEST(NothingInvented, AFeatureWithoutUsableCoordinatesIsNeverAPointInAnyFormat) {
  // A fixed seed, so that a failing round comes up again on the next run.
  std::mt19937 random(27);
  Degrees degrees;
  for (int round = 0; round < 8; ++round) {
    const std::vector<SitePoint> site = RandomSite(random);
    // A new folder each round, so the drivers do not meet files of the same name from the round
    // before.
    test::TempFolder dir;
    struct Format {
      const char* file;
      std::string text;  // empty: written through GDAL
      bool in_grid;      // the coordinates come back exactly
    } formats[] = {
        {"site.csv", Csv(site), true},          {"site.dat", Dat(site), true},
        {"site.xml", LandXml(site), true},      {"site.dxf", Dxf(site), true},
        {"site.geojson", GeoJson(site, degrees), false}, {"site.kml", Kml(site, degrees), false},
        {"site.gpkg", "", true},                {"site.shp", "", true},
    };
    for (const Format& format : formats) {
      const std::string path = dir / format.file;
      if (format.text.empty()) {
        const bool gpkg = std::string(format.file).ends_with(".gpkg");
        ASSERT_TRUE(WriteWithGdal(site, path, gpkg ? "GPKG" : "ESRI Shapefile", degrees));
      } else {
        dir.Write(format.file, format.text);
      }
      ImportOptions options;
      // The GIS files are in EPSG:4547 or in degrees; the others in a local grid.
      options.system.epsg = format.text.empty() || !format.in_grid ? 4547 : 0;
      const ImportResult result = ImportPoints(path, options);
      std::string problems;
      for (const std::string& p : result.problems) problems += p + "\n";
      std::string expected, names;
      for (const SitePoint& p : site) {
        if (p.bad) {
          // Listed with its name (a Shapefile stores an empty point as none).
          EXPECT_NE(problems.find(p.name), std::string::npos) << format.file << "\n" << problems;
          continue;
        }
        // The import's own line form: name, empty code, east, north, height. Bad points add
        // nothing, so one that slipped in would show as an extra line.
        expected += p.name + ",," + Fixed(p.east) + "," + Fixed(p.north) + "," + Fixed(p.height) + "\r\n";
        names += p.name + ",";
      }
      // A site of bad points only must fail as a whole and give no text, not succeed with an empty
      // one.
      if (expected.empty()) {
        EXPECT_FALSE(result.ok) << format.file;
        EXPECT_TRUE(result.text.empty()) << format.file;
        continue;
      }
      ASSERT_TRUE(result.ok) << format.file << ": " << result.message;
      if (format.in_grid) {
        EXPECT_EQ(result.text, expected) << format.file << "\n" << problems;
      } else {
        std::string got;
        // Takes the first field of each line. Each line must end in a newline: after the last one,
        // at equals the size and the loop stops. Only names and their order are compared, since
        // going through degrees and back can change the last digit.
        for (size_t at = 0; at < result.text.size(); at = result.text.find('\n', at) + 1) {
          got += result.text.substr(at, result.text.find(',', at) - at) + ",";
        }
        EXPECT_EQ(got, names) << format.file << "\n" << problems;
      }
    }
  }
}

}  // namespace
}  // namespace pqv
