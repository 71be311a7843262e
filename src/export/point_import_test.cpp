/*
 * Checks the import from the outside: the tests write or export files into a temporary folder, run
 * ImportPoints on them and compare the coordinate lines and messages that come out. An expected
 * line holds name, code, east, north and height, in that order and in code page 936, while
 * messages are UTF-8. The messages are compared with their Chinese wording, so these tests hold
 * only while Speak answers in that language.
 */
#include "export/point_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/testing/temp_folder.h"
#include "export/point_export.h"
#include "export/testing/site_points.h"

namespace pqv {
namespace {

class PointImport : public testing::Test {
 protected:
  // With the defaults no grid is named (epsg 0) and the file's own header decides the CSV columns.
  // A column list that does not parse fails the test, but the import still runs.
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
  // Problems come first, then notes, each ended by a line feed. Comparing the whole string
  // therefore also proves that nothing else was reported.
  std::string Problems(const ImportResult& result) {
    std::string all;
    for (const std::string& p : result.problems) all += p + "\n";
    for (const std::string& p : result.notes) all += p + "\n";
    return all;
  }
  // googletest builds a new fixture for each test, so every test has its own dir_; within one test
  // the file names must differ or a later file replaces an earlier one.
  test::TempFolder dir_;
};

// Exports the three points of SitePoints in each format and expects kSiteLines back byte for byte.
// The system and the column list go to both sides, because a file written as P,N,E,Z,D has to be
// read in that order too.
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
      {ExportFormat::kKml, "site.kml", 4547, ""},  // code and height from its extended data
  };
  for (const Case& c : cases) {
    ExportOptions options;
    options.format = c.format;
    options.system.epsg = c.epsg;
    std::string error;
    if (*c.columns) {
      ASSERT_TRUE(ParseCsvColumns(c.columns, &options.csv_columns, &error));
    }
    // ASSERT leaves the whole test at the first case that fails, so later formats are not tried;
    // the streamed file name tells which case it was.
    ASSERT_TRUE(ExportPoints(test::SitePoints(), dir_ / c.file, options).ok) << c.file;

    ImportResult result = Import(c.file, c.epsg, c.columns);
    ASSERT_TRUE(result.ok) << c.file << ": " << result.message;
    EXPECT_EQ(result.points, 3u) << c.file;
    EXPECT_EQ(result.text, test::kSiteLines) << c.file;
    // Just one of the three points, Q"3, has no height. That is the single message allowed, so any
    // renaming or other remark makes the case fail.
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
            "A-2,X,201.000,101.000,5.000\r\n"
            "A4,Y,203.000,103.000,\r\n");
  // A missing height (A4) is summed up in one closing message, while a refused or renamed point is
  // listed by its line.
  EXPECT_EQ(Problems(result),
            "第3行：点名 \"A 2\" 改为 \"A-2\" (空格、逗号和控制字符改为 -)\n"
            "第4行 (A3)：未导入：北坐标 \"abc\" 不是数\n"
            "第6行 (A5)：未导入：点名或编码含有代码页 936 无法表示的字符，或不是正确的文字编码\n"
            "1 个点没有高程：高程字段留空\n");

  // X and Y the surveyor's way round, and said so.
  dir_.Write("xy.csv", "id,x,y,z\r\nA,1,2,3\r\n");
  // With bare x and y and no system, x is taken as north: x 1 and y 2 give east 2.000 and north
  // 1.000. The doubt is flagged in axes_in_doubt besides the note, so a caller can offer the other
  // reading.
  ImportResult surveyors = Import("xy.csv");
  ASSERT_TRUE(surveyors.ok) << surveyors.message;
  EXPECT_EQ(surveyors.text, "A,,2.000,1.000,3.000\r\n");
  EXPECT_EQ(Problems(surveyors),
            "表头只有 x、y 列：x 列作北坐标、y 列作东坐标 (测量坐标的习惯：X 向北，Y 向东)；"
            "未给出坐标系，无法由点位判断\n");
  EXPECT_TRUE(surveyors.axes_in_doubt);
  // The user's choice turns the same file round, to east 1.000 and north 2.000, and clears the
  // doubt; the note remains, worded as a choice.
  ImportOptions x_east;
  x_east.bare_axes = BareAxes::kXEast;
  ImportResult chosen = ImportPoints(dir_ / "xy.csv", x_east);
  ASSERT_TRUE(chosen.ok) << chosen.message;
  EXPECT_EQ(chosen.text, "A,,1.000,2.000,3.000\r\n");
  EXPECT_FALSE(chosen.axes_in_doubt);
  EXPECT_EQ(Problems(chosen), "表头只有 x、y 列：按所选，y 列作北坐标、x 列作东坐标\n");
  // Columns given by place overrule the header's meaning, yet the header line itself must not come
  // out as a point.
  ImportResult by_place = Import("xy.csv", 0, "P,E,N,Z");
  ASSERT_TRUE(by_place.ok) << by_place.message;
  EXPECT_EQ(by_place.text, "A,,1.000,2.000,3.000\r\n");
}

// Three names end up wanting A-1: "A 1" gets it, the real A-1 on the next line becomes A-1-2, and
// "A,1" becomes A-1-3. Uniqueness is thus judged on the names after replacement and in file order,
// so even a valid name can change.
TEST_F(PointImport, NamesALineCannotHoldAreRenamedByOneRuleAndNeverTwice) {
  dir_.Write("names.csv",
             "name,east,north,code\r\n"
             "A 1,1,2,X\r\n"
             "A-1,3,4,Y\r\n"       // as the renamed one: renamed too
             "\"A,1\",7,8,\"tree 2\"\r\n"
             "\"B\tC\",9,10,\r\n");
  ImportResult renamed = Import("names.csv");
  ASSERT_TRUE(renamed.ok) << renamed.message;
  EXPECT_EQ(renamed.text,
            "A-1,X,1.000,2.000,\r\n"
            "A-1-2,Y,3.000,4.000,\r\n"
            "A-1-3,tree-2,7.000,8.000,\r\n"
            "B-C,,9.000,10.000,\r\n");
  const std::string problems = Problems(renamed);
  // The tab in the last name is shown as \x09 in the message, so that the reader can see what was
  // replaced.
  for (const char* said : {"第2行：点名 \"A 1\" 改为 \"A-1\" (空格、逗号和控制字符改为 -)",
                           "第3行：点名 \"A-1\" 改为 \"A-1-2\"", "第4行：点名 \"A,1\" 改为 \"A-1-3\"",
                           "第4行：编码 \"tree 2\" 改为 \"tree-2\"", "第5行：点名 \"B\\x09C\" 改为 \"B-C\""}) {
    EXPECT_NE(problems.find(said), std::string::npos) << said << "\n" << problems;
  }

  // In strict mode "A 1" is refused and does not occupy A-1, so the second point keeps its own
  // name. The import as a whole still succeeds with that one point.
  ImportOptions strict;
  strict.strict_names = true;
  ImportResult refused = ImportPoints(dir_ / "names.csv", strict);
  ASSERT_TRUE(refused.ok) << refused.message;
  EXPECT_EQ(refused.text, "A-1,Y,3.000,4.000,\r\n");
  EXPECT_NE(Problems(refused).find("第2行 (A 1)：未导入：点名 \"A 1\" 含有逗号、空格或控制字符"),
            std::string::npos)
      << Problems(refused);
}

// Separates damage that refuses the whole file, such as a NUL or an oversized text, from damage
// that costs a single point. The sizes lie just past or clearly past the limits: 1025 bytes
// against 1024 for a name, 2 MiB against 1 MiB in GeoJSON, 17 MiB against 16 MiB in XML.
TEST_F(PointImport, PoisonedTextIsRefusedAndShownWithItsControlBytes) {
  struct Case {
    const char* file;  // never "nul.*", which Windows takes for its null device
    // A std::string, since some cases contain a NUL. Those are built with an explicit length,
    // because construction from a plain literal would stop at the NUL and leave the text after it
    // out.
    std::string bytes;
    // An empty string is found in any text, so the backslash case checks only that its point is
    // taken. In the bytes.csv case the stray byte 0x81 is expected as the private-use character
    // U+EF81, which keeps the message valid UTF-8.
    const char* said;  // UTF-8, part of the message or of the problems
    bool file_refused;
    // The accepted GeoJSON cases hold longitude and latitude and need a grid, or they would be
    // refused for that reason instead.
    int epsg = 0;
  } cases[] = {
      {"zero-byte.csv", std::string("name,east,north\r\nA\0B,1,2\r\n", 25),
       "第2行含有 NUL 字节 (\\x00)", true},
      {"zero-byte.dat", std::string("A\0B,,1,2,\r\n", 11), "第1行含有 NUL 字节 (\\x00)", true},
      {"zero-escape.geojson",
       R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{"name":"A\u0000B"},)"
       R"("geometry":{"type":"Point","coordinates":[1,2]}}]})",
       "的文字中有 \\u0000 (NUL)", true},
      // A backslash written as \\ before "u0000" is no NUL.
      {"backslash.geojson",
       R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{"name":"A\\u0000B"},)"
       R"("geometry":{"type":"Point","coordinates":[114,31]}}]})",
       "", false, 4547},
      {"huge.geojson",
       R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{"name":")" +
           std::string(2u << 20, 'N') + R"("},"geometry":{"type":"Point","coordinates":[1,2]}}]})",
       "中有长于 1 MiB 的文字", true},
      {"zero-reference.xml", "<LandXML><CgPoints><CgPoint name=\"A&#0;B\">1 2</CgPoint></CgPoints></LandXML>",
       "不是正确的 XML", true},
      {"huge.xml", "<LandXML><CgPoints><CgPoint name=\"" + std::string(17u << 20, 'N') + "\">1 2</CgPoint>",
       "长于 16 MiB 的文字或属性", true},
      // A lead byte of code page 936 without its trail byte.
      {"bytes.csv", "name,east,north\r\nA\x81,1,2\r\nB,3,4\r\n",
       "第2行 (A\xee\xbe\x81)：未导入：点名或编码含有代码页 936 无法表示的字符，或不是正确的文字编码",
       false},
      {"long.csv", "name,east,north\r\n" + std::string(1025, 'N') + ",1,2\r\nB,3,4\r\n",
       "未导入：点名长于 1024 字节", false},
      {"long.geojson",
       R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{"name":")" +
           std::string(2000, 'N') +
           R"("},"geometry":{"type":"Point","coordinates":[114,31]}},{"type":"Feature","properties":{"name":"B"},"geometry":{"type":"Point","coordinates":[114,31.1]}}]})",
       "未导入：点名长于 1024 字节", false, 4547},
  };
  for (const Case& c : cases) {
    dir_.Write(c.file, c.bytes);
    ImportResult result = Import(c.file, c.epsg);
    const std::string said = c.file_refused ? result.message : Problems(result);
    EXPECT_EQ(result.ok, !c.file_refused) << c.file << ": " << result.message;
    EXPECT_NE(said.find(c.said), std::string::npos) << c.file << ": " << said;
    if (!c.file_refused) {
      // The accepted files hold one good point each, next to the bad one where there is one; a
      // count of 1 shows that the bad point did not take its neighbour along.
      EXPECT_EQ(result.points, 1u) << c.file;
    }
  }
}

// T1 lies about 0.36 from the first point and the label 3.500 lies 0.5 away. The second point has
// only the label 4.000, equal to its own height, so it gets the made-up name P2, from its place as
// the second point.
TEST_F(PointImport, DxfNamesComeFromTheNearestLabelThatIsNoHeight) {
  // A drawing as another program writes it: a point with its name and its
  // height as labels, a point with only its height beside it, a line.
  auto point = [](const char* layer, const char* x, const char* y, const char* z) {
    // Group 8 is the layer, which becomes the code; groups 10, 20 and 30 are x, y and z.
    return std::string("  0\nPOINT\n  8\n") + layer + "\n 10\n" + x + "\n 20\n" + y + "\n 30\n" +
           z + "\n";
  };
  // All labels share the layer LABELS, so the layer cannot tell a height from a name here.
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
  // The one entity counted here is the LINE; the labels are not reported as left out.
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
  // The refusal has to tell the user how to name a grid, not merely that one is missing.
  EXPECT_NE(refused.message.find("--crs EPSG:N"), std::string::npos) << refused.message;

  ImportResult result = Import("lonlat.geojson", 4547);
  ASSERT_TRUE(result.ok) << result.message;
  // Longitude 114 is the central meridian of EPSG:4547, whose false easting is 500000, and the
  // latitude was chosen to give north 3500000. The third coordinate, 10, passes through as the
  // height.
  EXPECT_EQ(result.text, "K1,C,500000.000,3500000.000,10.000\r\n");
  EXPECT_NE(Problems(result).find("图层 lonlat 中 1 个要素不是点"), std::string::npos)
      << Problems(result);
}

// A height in metres is its number, a word leaves its point without height,
// listed: in every format alike.
TEST_F(PointImport, HeightsInMetresAreTheirNumberAndWordsNoHeight) {
  // A block insert with attributes: group 66 announces them and SEQEND ends them. The insert has
  // no group 30, so a height can come only from the ELEV attribute.
  auto dxf_point = [](const char* name, double x, const char* height) {
    return std::string("  0\nINSERT\n  8\nPTS\n  2\nPT\n 66\n1\n 10\n") + std::to_string(x) +
           "\n 20\n2\n  0\nATTRIB\n  8\nPTS\n 10\n0\n 20\n0\n 40\n1\n  1\n" + name +
           "\n  2\nNAME\n  0\nATTRIB\n  8\nPTS\n 10\n0\n 20\n0\n 40\n1\n  1\n" + height +
           "\n  2\nELEV\n  0\nSEQEND\n";
  };
  struct Case {
    const char* file;
    std::string bytes;
    int epsg = 0;
  } cases[] = {
      {"heights.csv", "name,east,north,height\r\nA,1,2,48.275 m\r\nB,3,2,n/a\r\n"},
      {"heights.dat", "A,,1,2,48.275m\r\nB,,3,2,n/a\r\n"},
      {"heights.dxf", "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\nANSI_936\n"
                      "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + dxf_point("A", 1, "48.275\xc3\xd7") +  // 米
                          dxf_point("B", 3, "n/a") + "  0\nENDSEC\n  0\nEOF\n"},
      {"heights.geojson",
       R"({"type":"FeatureCollection","features":[)"
       R"({"type":"Feature","properties":{"name":"A","height":"48.275 m"},"geometry":{"type":"Point","coordinates":[114,31.6]}},)"
       R"({"type":"Feature","properties":{"name":"B","height":"n/a"},"geometry":{"type":"Point","coordinates":[114.01,31.6]}}]})",
       4547},
  };
  for (const Case& c : cases) {
    dir_.Write(c.file, c.bytes);
    ImportResult result = Import(c.file, c.epsg);
    ASSERT_TRUE(result.ok) << c.file << ": " << result.message;
    ASSERT_EQ(result.points, 2u) << c.file << "\n" << Problems(result);
    // Start of the second line, found behind the first line end. The 9 characters before it are a
    // comma, the six of 48.275 and CR LF; the text's last 3 are a comma and CR LF, an empty
    // height.
    const size_t second = result.text.find("\r\n") + 2;
    EXPECT_EQ(result.text.substr(second - 9, 9), ",48.275\r\n") << c.file;
    EXPECT_EQ(result.text.substr(result.text.size() - 3), ",\r\n") << c.file;
    EXPECT_NE(Problems(result).find("(B)：高程 \"n/a\" 不是数：此点不带高程导入"), std::string::npos)
        << c.file << "\n" << Problems(result);
  }
}

// Taken as they stand, 984000 feet would be read as 984000 metres, although they are about 299924.
// Without a target grid the file is therefore refused.
TEST_F(PointImport, CoordinatesInFeetAreNeverTakenAsMetres) {
  // EPSG:2263, New York Long Island in US survey feet, as GeoJSON's old crs member names it.
  dir_.Write("feet.geojson",
             R"({"type":"FeatureCollection","crs":{"type":"name","properties":{"name":)"
             R"("urn:ogc:def:crs:EPSG::2263"}},"features":[{"type":"Feature","properties":)"
             R"({"name":"F1"},"geometry":{"type":"Point","coordinates":[984000,200000]}}]})");
  ImportResult refused = Import("feet.geojson");
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.message.find("不是米"), std::string::npos) << refused.message;
  // Into a grid in metres they are transformed, as any other system.
  ImportResult transformed = Import("feet.geojson", 32618);
  ASSERT_TRUE(transformed.ok) << transformed.message;
  // Only the name is compared; the transformed coordinates are not checked here.
  EXPECT_EQ(transformed.text.substr(0, 3), "F1,");
}

// The four files fail for different reasons: not there, an unknown extension, a header without
// points, and content that is no GeoPackage. In each case the message must name the file and no
// text may be returned.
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

// A Shapefile cut short: GDAL says so while it reads and then gives no more
// points, which is no end of the file. GDAL's words come below ours.
TEST_F(PointImport, AFileThatBreaksOffWhileReadIsRefusedWithGdalsWordsBelow) {
  ExportOptions options;
  options.format = ExportFormat::kShp;
  options.system.epsg = 4547;
  ASSERT_TRUE(ExportPoints(test::SitePoints(), dir_ / "cut.shp", options).ok);
  const std::filesystem::path shp = dir_ / "cut.shp";
  // Ten bytes are less than one point record, so the cut falls inside the last record and the
  // earlier points stay readable.
  std::filesystem::resize_file(shp, std::filesystem::file_size(shp) - 10);
  ImportResult result = Import("cut.shp", 4547);
  EXPECT_FALSE(result.ok);
  const size_t ours = result.message.find("时中断：");
  const size_t gdal = result.message.find("\n系统信息: ");
  // Both positions are checked before they are compared, since npos is the largest value and a
  // missing GDAL part would pass the comparison.
  EXPECT_NE(ours, std::string::npos) << result.message;
  EXPECT_NE(gdal, std::string::npos) << result.message;
  EXPECT_LT(ours, gdal) << result.message;
  // Points read before the break are not handed over either.
  EXPECT_TRUE(result.text.empty());
}

}  // namespace
}  // namespace pqv
