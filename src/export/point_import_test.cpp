#include "export/point_import.h"

#include <gtest/gtest.h>

#include <string>

#include "core/testing/temp_folder.h"
#include "export/point_export.h"
#include "export/testing/site_points.h"

namespace pqv {
namespace {

class PointImport : public testing::Test {
 protected:
  ImportResult Import(const std::string& file, int epsg = 0,
                      const std::string& columns = "") {
    ImportOptions options;
    options.system.epsg = epsg;
    std::string error;
    if (!columns.empty()) {
      EXPECT_TRUE(ParseCsvColumns(columns, &options.csv_columns, &error));
    }
    return ImportPoints(dir_ / file, options);
  }
  std::string Problems(const ImportResult& result) {
    std::string all;
    for (const std::string& p : result.problems) all += p + "\n";
    for (const std::string& p : result.notes) all += p + "\n";
    return all;
  }
  test::TempFolder dir_;
};

TEST_F(PointImport, EveryExportReadsBackAsTheSameCoordinateLines) {
  struct Case {
    ExportFormat format;
    const char* file;
    int epsg;               // of the export and the import
    const char* columns;    // csv: written and read in this order
  } cases[] = {
      {ExportFormat::kCsv, "site.csv", 0, ""},
      {ExportFormat::kCsv, "pnezd.csv", 0, "P,N,E,Z,D"},
      {ExportFormat::kDxf, "site.dxf", 0, ""},
      {ExportFormat::kGeoJson, "site.geojson", 4547, ""},
      {ExportFormat::kGpkg, "site.gpkg", 4547, ""},
      {ExportFormat::kGpkg, "local.gpkg", 0, ""},
      {ExportFormat::kShp, "site.shp", 4547, ""},
  };
  for (const Case& c : cases) {
    ExportOptions options;
    options.format = c.format;
    options.system.epsg = c.epsg;
    std::string error;
    if (*c.columns) {
      ASSERT_TRUE(ParseCsvColumns(c.columns, &options.csv_columns, &error));
    }
    ASSERT_TRUE(ExportPoints(test::SitePoints(), dir_ / c.file, options).ok) << c.file;

    ImportResult result = Import(c.file, c.epsg, c.columns);
    ASSERT_TRUE(result.ok) << c.file << ": " << result.message;
    EXPECT_EQ(result.points, 3u) << c.file;
    EXPECT_EQ(result.text, test::kSiteLines) << c.file;
    EXPECT_EQ(Problems(result), "1 个点没有高程：高程字段留空\n")
        << c.file;
  }
}

TEST_F(PointImport, CsvLinesThatCannotBeTakenAreListed) {
  dir_.Write("survey.csv",
             "Point,Northing,Easting,Elevation,Desc\r\n"
             "A1,100.0,200.0,5.5,\xb5\xe7\xb8\xcb\r\n"  // code page 936 bytes, not UTF-8
             "A 2,101,201,5,X\r\n"                      // a space in the name
             "A3,abc,202,5,X\r\n"                       // north no number
             "A4,103,203,,Y\r\n"                        // no height
             "A5,104,204,5,\xe2\x82\xac\xd7\x90\r\n");  // UTF-8 with a Hebrew letter
  ImportResult result = Import("survey.csv");
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.text,
            "A1,\xb5\xe7\xb8\xcb,200.000,100.000,5.500\r\n"
            "A4,Y,203.000,103.000,\r\n");
  EXPECT_EQ(Problems(result),
            "第3行 (A 2)：未导入：点名 \"A 2\" 含有逗号、空格或控制字符，坐标行无法容纳\n"
            "第4行 (A3)：未导入：北坐标 \"abc\" 不是数\n"
            "第6行 (A5)：未导入：点名或编码含有代码页 936 无法表示的字符\n"
            "1 个点没有高程：高程字段留空\n");

  // X and Y the surveyor's way round, and said so.
  dir_.Write("xy.csv", "id,x,y,z\r\nA,1,2,3\r\n");
  ImportResult surveyors = Import("xy.csv");
  ASSERT_TRUE(surveyors.ok) << surveyors.message;
  EXPECT_EQ(surveyors.text, "A,,2.000,1.000,3.000\r\n");
  EXPECT_EQ(Problems(surveyors), "表头的 x 列作北坐标、y 列作东坐标 (测量坐标的习惯：X 向北，Y 向东)\n");
  EXPECT_TRUE(surveyors.problems.empty()) << "a note: every point came in as it stands";
  ImportResult by_place = Import("xy.csv", 0, "P,E,N,Z");
  ASSERT_TRUE(by_place.ok) << by_place.message;
  EXPECT_EQ(by_place.text, "A,,1.000,2.000,3.000\r\n");
}

TEST_F(PointImport, DxfNamesComeFromTheNearestLabelThatIsNoHeight) {
  // A drawing as another program writes it: a point with its name and its
  // height as labels, a point with only its height beside it, a line.
  auto point = [](const char* layer, const char* x, const char* y, const char* z) {
    return std::string("  0\nPOINT\n  8\n") + layer + "\n 10\n" + x + "\n 20\n" + y + "\n 30\n" +
           z + "\n";
  };
  auto text = [](const char* x, const char* y, const char* value) {
    return std::string("  0\nTEXT\n  8\nLABELS\n 10\n") + x + "\n 20\n" + y + "\n 40\n0.5\n  1\n" +
           value + "\n";
  };
  dir_.Write("other.dxf", "  0\nSECTION\n  2\nENTITIES\n" + point("TREE", "10", "20", "3.5") +
                              text("10.3", "20.2", "T1") + text("10.3", "19.6", "3.500") +
                              point("POLE", "50", "60", "4") + text("50.3", "59.6", "4.000") +
                              "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n" +
                              "  0\nENDSEC\n  0\nEOF\n");
  ImportResult result = Import("other.dxf");
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.text, "T1,TREE,10.000,20.000,3.500\r\nP2,POLE,50.000,60.000,4.000\r\n");
  std::string problems = Problems(result);
  EXPECT_NE(problems.find("点附近没有标注：命名为 P2"), std::string::npos) << problems;
  EXPECT_NE(problems.find("1 个既非点也非标注的实体"), std::string::npos)
      << problems;
}

TEST_F(PointImport, LongitudeAndLatitudeNeedTheGridNamedAndNonPointsAreListed) {
  dir_.Write("lonlat.geojson",
             R"({"type":"FeatureCollection","features":[)"
             R"({"type":"Feature","properties":{"name":"K1","code":"C"},)"
             R"("geometry":{"type":"Point","coordinates":[114.0,31.6225549439946,10]}},)"
             R"({"type":"Feature","properties":{"name":"R"},)"
             R"("geometry":{"type":"LineString","coordinates":[[114,31],[114.1,31.1]]}}]})");
  ImportResult refused = Import("lonlat.geojson");
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.message.find("--crs EPSG:N"), std::string::npos) << refused.message;

  ImportResult result = Import("lonlat.geojson", 4547);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.text, "K1,C,500000.000,3500000.000,10.000\r\n");
  EXPECT_NE(Problems(result).find("图层 lonlat 中 1 个要素不是点"), std::string::npos)
      << Problems(result);
}

TEST_F(PointImport, RefusesFilesItCannotRead) {
  dir_.Write("notes.doc", "x");
  dir_.Write("empty.csv", "name,east,north\r\n");
  dir_.Write("broken.gpkg", "not a geopackage");
  for (const char* file : {"missing.csv", "notes.doc", "empty.csv", "broken.gpkg"}) {
    ImportResult result = Import(file);
    EXPECT_FALSE(result.ok) << file;
    EXPECT_NE(result.message.find(file), std::string::npos) << result.message;
    EXPECT_TRUE(result.text.empty()) << file;
  }
}

}  // namespace
}  // namespace pqv
