#include "export/point_export.h"

#include <cpl_conv.h>
#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/testing/temp_folder.h"
#include "export/gdal_runtime.h"
#include "export/testing/site_points.h"

namespace pqv {
namespace {

// Longitude and latitude of the first two points, as PROJ gives them
// (gdaltransform -s_srs EPSG:4547 -t_srs OGC:CRS84).
struct Degrees {
  double longitude, latitude;
};
constexpr Degrees kK1 = {114.0, 31.6225549439946};
constexpr Degrees kPoint7 = {114.130105722239, 31.611354423559};

struct DatasetCloser {
  void operator()(GDALDataset* d) const { GDALClose(d); }
};

// What OGR reads back of each point feature: the name and code fields (or,
// for DXF, the label text and the layer) and the geometry.
struct ReadBack {
  std::string code;
  double x = 0, y = 0, z = 0;
  bool has_z = false;
  std::map<std::string, std::string> fields;
};

// The values of each <SimpleData> of the KML placemark that starts at `from`.
std::map<std::string, std::string> KmlSimpleData(const std::string& kml, size_t from) {
  std::map<std::string, std::string> data;
  const size_t end = kml.find("</Placemark>", from);
  const std::string open = "<SimpleData name=\"";
  for (size_t at = kml.find(open, from); at < end; at = kml.find(open, at + 1)) {
    const size_t name = at + open.size();
    const size_t value = kml.find("\">", name) + 2;
    data[kml.substr(name, value - 2 - name)] =
        kml.substr(value, kml.find("</SimpleData>", value) - value);
  }
  return data;
}

std::map<std::string, ReadBack> ReadWithOgr(const std::string& path) {
  StartGdal();
  // KML is read by GDAL's own KML driver, the one every build has (the Windows
  // build has no libkml): it gives a placemark's name and geometry, and the
  // fields are taken from the placemark's <SimpleData> as written.
  const bool kml = path.ends_with(".kml");
  const char* const kml_driver[] = {"KML", nullptr};
  std::unique_ptr<GDALDataset, DatasetCloser> dataset(GDALDataset::Open(
      path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, kml ? kml_driver : nullptr));
  std::map<std::string, ReadBack> points;
  if (!dataset) return points;
  std::string kml_text;
  if (kml) {
    std::ifstream file(path, std::ios::binary);
    kml_text.assign(std::istreambuf_iterator<char>(file), {});
  }
  size_t placemark = 0;
  OGRLayer* layer = dataset->GetLayer(0);
  for (OGRFeature* f = layer->GetNextFeature(); f; f = layer->GetNextFeature()) {
    ReadBack back;
    for (int i = 0; i < f->GetFieldCount(); ++i) {
      back.fields[f->GetFieldDefnRef(i)->GetNameRef()] = f->GetFieldAsString(i);
    }
    if (kml) {
      placemark = kml_text.find("<Placemark", placemark + 1);
      back.fields.merge(KmlSimpleData(kml_text, placemark));
    }
    if (OGRGeometry* g = f->GetGeometryRef(); g && wkbFlatten(g->getGeometryType()) == wkbPoint) {
      back.x = g->toPoint()->getX();
      back.y = g->toPoint()->getY();
      back.z = g->toPoint()->getZ();
      back.has_z = g->Is3D();
    }
    std::string name = back.fields.count("name") ? back.fields["name"] : back.fields["Name"];
    back.code = back.fields["code"];
    points[name] = back;
    OGRFeature::DestroyFeature(f);
  }
  return points;
}

class PointExport : public testing::Test {
 protected:
  ExportResult Export(ExportFormat format, const std::string& file, int epsg = 0) {
    ExportOptions options;
    options.format = format;
    options.system.epsg = epsg;
    return ExportPoints(test::SitePoints(), dir_ / file, options);
  }
  test::TempFolder dir_;
};

TEST_F(PointExport, GisFormatsReadBackWithTheSameNamesCodesAndCoordinates) {
  struct Case {
    ExportFormat format;
    const char* file;
    bool degrees;  // geometry in longitude and latitude
  } cases[] = {
      {ExportFormat::kGpkg, "site.gpkg", false},
      {ExportFormat::kShp, "site.shp", false},
      {ExportFormat::kGeoJson, "site.geojson", true},
      {ExportFormat::kKml, "site.kml", true},
  };
  const std::vector<Point> site = test::SitePoints();
  for (const Case& c : cases) {
    ExportResult result = Export(c.format, c.file, 4547);
    ASSERT_TRUE(result.ok) << c.file << ": " << result.message;
    EXPECT_EQ(result.written, 3u);
    EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
    std::map<std::string, ReadBack> back = ReadWithOgr(dir_ / c.file);
    ASSERT_EQ(back.size(), 3u) << c.file;
    ReadBack k1 = back["K1"];
    ReadBack p7 = back["点7"];
    EXPECT_EQ(k1.code, "导线点") << c.file;
    EXPECT_EQ(p7.code, "10kV电杆") << c.file;
    ASSERT_EQ(back.count("Q\"3"), 1u) << c.file;
    EXPECT_EQ(back["Q\"3"].fields["height"], "") << c.file;
    // No height is no z: never a made-up 0.
    EXPECT_FALSE(back["Q\"3"].has_z) << c.file;
    if (c.degrees) {
      EXPECT_NEAR(k1.x, kK1.longitude, 1e-9) << c.file;
      EXPECT_NEAR(k1.y, kK1.latitude, 1e-9) << c.file;
      EXPECT_NEAR(p7.x, kPoint7.longitude, 1e-9) << c.file;
      EXPECT_NEAR(p7.y, kPoint7.latitude, 1e-9) << c.file;
    } else {
      EXPECT_NEAR(p7.x, site[1].east, 0.0005) << c.file;
      EXPECT_NEAR(p7.y, site[1].north, 0.0005) << c.file;
    }
    // A Shapefile has one dimension: 2D where a point has no height.
    EXPECT_EQ(p7.has_z, c.format != ExportFormat::kShp) << c.file;
    if (p7.has_z) {
      EXPECT_NEAR(p7.z, 20.5, 0.0005) << c.file;
    }
    EXPECT_NEAR(std::stod(p7.fields.at("height")), 20.5, 0.0005) << c.file;
    EXPECT_NEAR(std::stod(p7.fields.at("east")), site[1].east, 0.0005) << c.file;
    EXPECT_NEAR(std::stod(p7.fields.at("north")), site[1].north, 0.0005) << c.file;
  }
  // The formats that can carry the system carry it.
  EXPECT_NE(dir_.Read("site.prj").find("CGCS2000"), std::string::npos);
  EXPECT_EQ(dir_.Read("site.cpg"), "UTF-8");
}

// The value of a header variable or table entry's group, as the drawing has it.
std::string DxfGroupAfter(const std::string& dxf, const std::string& marker, const std::string& code) {
  size_t at = dxf.find(marker);
  if (at == std::string::npos) return "<no " + marker + ">";
  at = dxf.find("\r\n" + code + "\r\n", at);
  if (at == std::string::npos) return "<no group " + code + ">";
  at += code.size() + 4;
  return dxf.substr(at, dxf.find("\r\n", at) - at);
}

TEST_F(PointExport, DxfPointsAreBlockReferencesWithTheirNameCodeAndHeightAsAttributes) {
  ExportResult result = Export(ExportFormat::kDxf, "site.dxf");
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.written, 3u);
  const std::string dxf = dir_.Read("site.dxf");
  EXPECT_EQ(DxfGroupAfter(dxf, "$ACADVER", "  1"), "AC1015");
  EXPECT_EQ(DxfGroupAfter(dxf, "$DWGCODEPAGE", "  3"), "ANSI_936");
  // The extents hold the heights.
  EXPECT_EQ(DxfGroupAfter(dxf, "$EXTMIN", " 10"), "499876.543");
  EXPECT_EQ(DxfGroupAfter(dxf, "$EXTMIN", " 20"), "3498765.432");
  EXPECT_EQ(DxfGroupAfter(dxf, "$EXTMIN", " 30"), "0");
  EXPECT_EQ(DxfGroupAfter(dxf, "$EXTMAX", " 10"), "512345.678");
  EXPECT_EQ(DxfGroupAfter(dxf, "$EXTMAX", " 30"), "20.5");
  // A style with a font that has the Chinese characters, used by the labels.
  EXPECT_EQ(DxfGroupAfter(dxf, "PQV120_SIMSUN\r\n 70", "  3"), "simsun.ttc");
  // A colour for each code's layer, each its own.
  const std::string pole = DxfGroupAfter(dxf, "\r\n  2\r\n10kV\xb5\xe7\xb8\xcb\r\n 70", " 62");
  const std::string traverse = DxfGroupAfter(dxf, "\r\n  2\r\n\xb5\xbc\xcf\xdf\xb5\xe3\r\n 70", " 62");
  EXPECT_NE(pole, traverse);
  for (const std::string& colour : {pole, traverse}) {
    EXPECT_TRUE(colour != "7" && std::stoi(colour) > 0 && std::stoi(colour) < 256) << colour;
  }

  // GDAL, told to keep block references, reads each point as one with its attributes.
  StartGdal();
  CPLSetThreadLocalConfigOption("DXF_INLINE_BLOCKS", "FALSE");
  std::unique_ptr<GDALDataset, DatasetCloser> dataset(
      GDALDataset::Open((dir_ / "site.dxf").c_str(), GDAL_OF_VECTOR));
  CPLSetThreadLocalConfigOption("DXF_INLINE_BLOCKS", nullptr);
  ASSERT_TRUE(dataset);
  struct Reference {
    std::string layer;
    std::vector<std::string> attributes;
    double x, y, z;
  };
  std::vector<Reference> references;
  OGRLayer* layer = dataset->GetLayerByName("entities");
  ASSERT_TRUE(layer);
  for (OGRFeature* f = layer->GetNextFeature(); f; f = layer->GetNextFeature()) {
    EXPECT_STREQ(f->GetFieldAsString("BlockName"), "PQV120_POINT");
    Reference r{f->GetFieldAsString("Layer"), {}, 0, 0, 0};
    for (char** a = f->GetFieldAsStringList("BlockAttributes"); a && *a; ++a) r.attributes.push_back(*a);
    const OGRPoint* at = f->GetGeometryRef()->toPoint();
    r.x = at->getX(), r.y = at->getY(), r.z = at->getZ();
    references.push_back(r);
    OGRFeature::DestroyFeature(f);
  }
  ASSERT_EQ(references.size(), 3u);
  EXPECT_EQ(references[1].layer, "10kV电杆");
  EXPECT_EQ(references[1].attributes,
            (std::vector<std::string>{"NAME 点7", "HEIGHT 20.500", "CODE 10kV电杆"}));
  EXPECT_NEAR(references[1].x, 512345.678, 1e-9);
  EXPECT_NEAR(references[1].y, 3498765.432, 1e-9);
  EXPECT_NEAR(references[1].z, 20.5, 1e-9);
  EXPECT_EQ(references[2].layer, "0");  // no code
  EXPECT_EQ(references[2].attributes, (std::vector<std::string>{"NAME Q\"3", "HEIGHT ", "CODE "}));
  EXPECT_EQ(references[2].z, 0.0);  // no height: flat

  // The name stands above right of its point, the height below it.
  EXPECT_EQ(DxfGroupAfter(dxf, "  1\r\nK1\r\n", "  2"), "NAME");  // the text is the name's
  const size_t k1 = dxf.find("\r\nNAME\r\n", dxf.find("ENTITIES"));
  const size_t attrib = dxf.rfind("ATTRIB", k1);
  EXPECT_EQ(DxfGroupAfter(dxf.substr(attrib), "AcDbText", " 10"), "500000.25");
  EXPECT_EQ(DxfGroupAfter(dxf.substr(attrib), "AcDbText", " 20"), "3500000.15");
}

TEST_F(PointExport, KmlColoursStayDistinctForAnyNumberOfCodes) {
  std::vector<Point> points;
  for (int i = 0; i < 400; ++i) {
    Point p = test::SitePoints().front();
    p.name = "P" + std::to_string(i);
    p.code = "C" + std::to_string(i);
    points.push_back(p);
  }
  ExportOptions options;
  options.format = ExportFormat::kKml;
  options.system.epsg = 4547;
  ASSERT_TRUE(ExportPoints(points, dir_ / "codes.kml", options).ok);
  const std::string kml = dir_.Read("codes.kml");
  std::set<std::string> colours;
  size_t styles = 0;
  for (size_t at = kml.find("<IconStyle><color>"); at != std::string::npos;
       at = kml.find("<IconStyle><color>", at + 1)) {
    colours.insert(kml.substr(at + 18, 8));
    ++styles;
  }
  EXPECT_EQ(styles, 400u);
  EXPECT_EQ(colours.size(), 400u);
}

// A DBF text field holds 254 bytes: a longer name or code (its words after
// it counted) is written cut, and said so; a GeoPackage keeps it whole.
TEST_F(PointExport, AShapefileSaysWhatItsFieldsCut) {
  auto repeated = [](const std::string& piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
  };
  const std::string road = "\xc2\xb7";  // 路, three bytes in UTF-8
  std::vector<Point> points = test::SitePoints();
  points[0].code = repeated(road, 84);  // with " B": 254 bytes, whole
  points[0].code_words = "B";
  points[1].code = repeated(road, 85);  // 257 bytes
  points[1].code_words = "B";
  points[2].name = repeated("Q", 255);
  ExportOptions options;
  options.format = ExportFormat::kShp;
  const ExportResult shp = ExportPoints(points, dir_ / "long.shp", options);
  ASSERT_TRUE(shp.ok) << shp.message;
  ASSERT_EQ(shp.warnings.size(), 1u);
  EXPECT_NE(shp.warnings[0].find("2 个点的点名或编码 (连同其后的词) 长于 Shapefile 字段可容纳的 "
                                 "254 字节 UTF-8"),
            std::string::npos)
      << shp.warnings[0];
  EXPECT_NE(shp.warnings[0].find("(第一个在第 2 行)"), std::string::npos) << shp.warnings[0];
  EXPECT_EQ(ReadWithOgr(dir_ / "long.shp")["K1"].code, repeated("路", 84) + " B");

  options.format = ExportFormat::kGpkg;
  const ExportResult gpkg = ExportPoints(points, dir_ / "long.gpkg", options);
  ASSERT_TRUE(gpkg.ok) << gpkg.message;
  EXPECT_TRUE(gpkg.warnings.empty());
  std::map<std::string, ReadBack> back = ReadWithOgr(dir_ / "long.gpkg");
  EXPECT_EQ(back["点7"].code, repeated("路", 85) + " B");
  EXPECT_EQ(back.count(repeated("Q", 255)), 1u);
}

TEST_F(PointExport, CsvColumnsInTheOrderAndWithTheDelimiterAsked) {
  ASSERT_TRUE(Export(ExportFormat::kCsv, "default.csv").ok);
  // UTF-8 with a byte order mark: a spreadsheet on a Chinese PC opens it as UTF-8.
  EXPECT_EQ(dir_.Read("default.csv"),
            "\xEF\xBB\xBFname,east,north,height,code\r\n"
            "K1,500000.000,3500000.000,10.000,导线点\r\n"
            "点7,512345.678,3498765.432,20.500,10kV电杆\r\n"
            "\"Q\"\"3\",499876.543,3500123.457,,\r\n");

  ExportOptions options;
  options.format = ExportFormat::kCsv;
  options.csv_delimiter = ';';
  std::string error;
  ASSERT_TRUE(ParseCsvColumns("P,N,E,Z,D", &options.csv_columns, &error));
  ASSERT_TRUE(ExportPoints(test::SitePoints(), dir_ / "pnezd.csv", options).ok);
  EXPECT_EQ(dir_.Read("pnezd.csv").substr(0, 47),
            "\xEF\xBB\xBFP;N;E;Z;D\r\nK1;3500000.000;500000.000;10.000;");
}

TEST_F(PointExport, RefusesWhatWouldBeWrongAndSaysWhatToDo) {
  for (ExportFormat format : {ExportFormat::kKml, ExportFormat::kGeoJson}) {
    ExportResult result = Export(format, "site.out");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("--crs EPSG:N"), std::string::npos) << result.message;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "site.out"));
  }
  ExportResult unknown = Export(ExportFormat::kGpkg, "site.gpkg", 999999);
  EXPECT_FALSE(unknown.ok);
  EXPECT_NE(unknown.message.find("EPSG:999999"), std::string::npos) << unknown.message;

  ExportOptions csv;
  EXPECT_FALSE(ExportPoints({}, dir_ / "none.csv", csv).ok);
  ExportResult no_folder = ExportPoints(test::SitePoints(), dir_ / "missing/site.csv", csv);
  EXPECT_FALSE(no_folder.ok);
  EXPECT_NE(no_folder.message.find("missing/site.csv"), std::string::npos) << no_folder.message;

  // Grid numbers of a local grid under a named system: written, with a warning.
  std::vector<Point> local = test::SitePoints();
  for (Point& p : local) p.east -= 495000, p.north -= 3496000;
  ExportOptions gpkg;
  gpkg.format = ExportFormat::kGpkg;
  gpkg.system.epsg = 4547;
  ExportResult warned = ExportPoints(local, dir_ / "local.gpkg", gpkg);
  EXPECT_TRUE(warned.ok);
  ASSERT_EQ(warned.warnings.size(), 1u);
  EXPECT_NE(warned.warnings[0].find("3 个点中有 3 个在 EPSG:4547 的适用范围之外"), std::string::npos);
}

}  // namespace
}  // namespace pqv
