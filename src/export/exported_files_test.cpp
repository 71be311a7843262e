// What the survey and GIS exports write, as the programs that read them want it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/testing/temp_folder.h"
#include "export/point_export.h"
#include "export/testing/site_points.h"

namespace pqv {
namespace {

// Every test exports the same site points into a temporary folder and compares what was written
// with literals. GoogleTest builds a fresh fixture, and so a fresh folder, for each test, which
// lets the tests reuse file names without seeing each other's output.
class ExportedFiles : public testing::Test {
 protected:
  // The defaults leave the coordinate system at 0 and the CSV text in UTF-8. The DAT and GBK CSV
  // tests succeed with that 0, while the tests that need degrees pass a real EPSG code.
  ExportResult Export(const std::string& file, ExportFormat format, int epsg = 0,
                      CsvEncoding encoding = CsvEncoding::kUtf8) {
    ExportOptions options;
    options.format = format;
    options.system.epsg = epsg;
    options.csv_encoding = encoding;
    return ExportPoints(test::SitePoints(), dir_ / file, options);
  }
  test::TempFolder dir_;
};

TEST_F(ExportedFiles, DatIsTheCoordinateLinesInCodePage936) {
  ASSERT_TRUE(Export("site.dat", ExportFormat::kDat).ok);
  // Compared byte for byte, so a changed line ending, decimal count or encoding fails here too.
  EXPECT_EQ(dir_.Read("site.dat"), test::kSiteLines);
}

TEST_F(ExportedFiles, CsvInGbkForOlderTools) {
  ASSERT_TRUE(Export("gbk.csv", ExportFormat::kCsv, 0, CsvEncoding::kGbk).ok);
  // The literal after \xe3 is split because a hex escape swallows all the hex digits that follow,
  // and the 7 of the name would join it. The last row shows the quoting: Q"3 is wrapped in quotes
  // with its own quote doubled, and the missing height and code stay as two empty fields.
  EXPECT_EQ(dir_.Read("gbk.csv"),
            "name,east,north,height,code\r\n"
            "K1,500000.000,3500000.000,10.000,\xb5\xbc\xcf\xdf\xb5\xe3\r\n"
            "\xb5\xe3" "7,512345.678,3498765.432,20.500,10kV\xb5\xe7\xb8\xcb\r\n"
            "\"Q\"\"3\",499876.543,3500123.457,,\r\n");
}

TEST_F(ExportedFiles, LandXmlHoldsCgPointsNorthingFirstInUtf8) {
  ASSERT_TRUE(Export("site.xml", ExportFormat::kLandXml, 4547).ok);
  const std::string xml = dir_.Read("site.xml");
  // Position 0 means the declaration has to be the very start of the file, with no byte order mark
  // before it.
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  // K1 has east 500000 and north 3500000, so the swapped order is visible in its numbers. Q"3 has
  // neither code nor height: its attribute is left out and only two numbers remain.
  for (const char* part : {
           "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" version=\"1.2\"",
           "<CoordinateSystem epsgCode=\"4547\"/>",
           "<CgPoint name=\"K1\" code=\"导线点\">3500000.000 500000.000 10.000</CgPoint>",
           "<CgPoint name=\"点7\" code=\"10kV电杆\">3498765.432 512345.678 20.500</CgPoint>",
           "<CgPoint name=\"Q&quot;3\">3500123.457 499876.543</CgPoint>",
       }) {
    EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
  }
}

TEST_F(ExportedFiles, GeoJsonAsRfc7946HasNoCrsAndMillimetreDegrees) {
  ASSERT_TRUE(Export("site.geojson", ExportFormat::kGeoJson, 4547).ok);
  const std::string json = dir_.Read("site.geojson");
  EXPECT_EQ(json.find("\"crs\""), std::string::npos) << json;
  // K1 at 114°E, 31.6225549439946°N (gdaltransform): nine decimals.
  EXPECT_NE(json.find("[ 114.0, 31.622554944, 10.0 ]"), std::string::npos) << json;
}

TEST_F(ExportedFiles, KmlGivesEachCodeAColourOfItsOwn) {
  ASSERT_TRUE(Export("site.kml", ExportFormat::kKml, 4547).ok);
  const std::string kml = dir_.Read("site.kml");
  // Styles are numbered in the order the codes first appear. The empty code of Q"3 counts as a
  // code, so that point gets style 3 but no description.
  for (const char* part : {
           "<Style id=\"code-1\"><IconStyle><color>ff0000ff</color>",
           "<Style id=\"code-2\"><IconStyle><color>ff00ffff</color>",
           "<Style id=\"code-3\"><IconStyle><color>ff00ff00</color>",
           "<name>K1</name><description>导线点</description><styleUrl>#code-1</styleUrl>",
           "<name>点7</name><description>10kV电杆</description><styleUrl>#code-2</styleUrl>",
           "<name>Q&quot;3</name><styleUrl>#code-3</styleUrl>",
           "<coordinates>114.000000000,31.622554944,10.000</coordinates>",
       }) {
    EXPECT_NE(kml.find(part), std::string::npos) << part << "\n" << kml;
  }
  // Three points with three different codes make exactly three styles.
  EXPECT_EQ(kml.find("<Style id=\"code-4\""), std::string::npos);
}

TEST_F(ExportedFiles, AGeographicSystemIsRefusedAsTheGridOfThePoints) {
  // The message has to name the refused system and suggest a projected one. All passes share one
  // file name, so a file left behind by one format would also fail the next.
  for (ExportFormat format : {ExportFormat::kCsv, ExportFormat::kGpkg, ExportFormat::kKml,
                              ExportFormat::kLandXml}) {
    ExportResult result = Export("site.out", format, 4326);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("EPSG:4326 (WGS 84) 是经纬度坐标系"), std::string::npos)
        << result.message;
    EXPECT_NE(result.message.find("EPSG:4547"), std::string::npos) << result.message;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "site.out"));
  }
}

TEST_F(ExportedFiles, TheFormatsWrittenHereLeaveTheEarlierFileWhenTheyFail) {
  // A KML export of a point PROJ cannot take to degrees fails after its file
  // was begun: the file that was there stays, and nothing is left beside it.
  dir_.Write("site.kml", "earlier");
  std::vector<Point> points = test::SitePoints();
  // Only the last point is spoilt, so the ones before it have already been written when the export
  // fails.
  points.back().east = 1e30;
  ExportOptions options;
  options.format = ExportFormat::kKml;
  options.system.epsg = 4547;
  ExportResult result = ExportPoints(points, dir_ / "site.kml", options);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(dir_.Read("site.kml"), "earlier");
  // Counts the folder's entries: an unfinished file left beside site.kml would make it 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()),
                          std::filesystem::directory_iterator()),
            1);
  // A folder in the file's place is refused, and left as it is.
  dir_.MakeFolder("folder.dat/inside");
  // The folder holds another one, so losing its content would show even if something of the same
  // name remained.
  for (ExportFormat format : {ExportFormat::kDat, ExportFormat::kLandXml}) {
    ExportResult refused = Export("folder.dat", format);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.message.find("这是一个文件夹"), std::string::npos) << refused.message;
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "folder.dat/inside"));
  }
}

}  // namespace
}  // namespace pqv
