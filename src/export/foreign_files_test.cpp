// Files as spreadsheets, survey programs and GDAL's own tools write them
// (testing/fixtures, its README says how each was made): their points come
// in with their Chinese intact, and what cannot come in is listed or refused.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/testing/temp_folder.h"
#include "export/point_import.h"

namespace pqv {
namespace {

std::string Fixture(const std::string& name) {
  return std::string(PQV120_EXPORT_FIXTURES) + "/" + name;
}

std::string Problems(const ImportResult& result) {
  std::string all;
  for (const std::string& p : result.problems) all += p + "\n";
  for (const std::string& p : result.notes) all += p + "\n";
  return all;
}

ImportResult Import(const std::string& path, int epsg = 0) {
  ImportOptions options;
  options.system.epsg = epsg;
  return ImportPoints(path, options);
}

TEST(ForeignFiles, ComeInWithTheirChineseAndTheirProblemsListed) {
  struct Case {
    const char* file;
    int epsg;
    const char* lines;     // code page 936
    const char* problems;  // UTF-8, one a line
  } cases[] = {
      {"semicolons_decimal_commas.csv", 0,
       "A1,Baum,500000.125,3500000.250,12.500\r\n"
       "A2,,500001.500,3500001.000,\r\n"
       "A3,Mast,500002.000,3500002.000,12.500\r\n",  // a height in metres, "12,5m"
       "1 个点没有高程：高程字段留空\n"},
      {"chinese_header_gbk.csv", 0,
       "K1,\xb5\xbc\xcf\xdf\xb5\xe3,500000.000,3500000.000,10.000\r\n"   // 导线点
       "\xbc\xec\xd0\xde\xbe\xae" "2,\xbe\xae,500010.500,3500020.250,9.800\r\n",  // 检修井2, 井
       ""},
      {"xyh_bom.csv", 0,
       "K1,\xb5\xbc\xcf\xdf\xb5\xe3,500000.000,3500000.000,10.000\r\n"
       "K2,,500002.000,3500001.000,\r\n",
       "表头只有 X、Y 列：X 列作北坐标、Y 列作东坐标 (测量坐标的习惯：X 向北，Y 向东)；"
       "未给出坐标系，无法由点位判断\n"
       "1 个点没有高程：高程字段留空\n"},
      {"site.dat", 0,
       "K1,\xb5\xbc\xcf\xdf\xb5\xe3,500000.000,3500000.000,10.000\r\n"
       "\xb5\xe3" "2,,500001.000,3500002.000,\r\n"
       "K3,\xb5\xe7\xb8\xcb,500003.500,3500004.250,11.500\r\n",
       "第4行 (bad)：未导入：有 2 个逗号；坐标行应有 4 个 (点名,编码,东坐标,北坐标,高程)\n"
       "第5行 (K5)：未导入：东坐标字段 \"abc\" 不是数\n"
       "1 个点没有高程：高程字段留空\n"},
      {"site.xml", 0,
       "K1,\xb5\xbc\xcf\xdf\xb5\xe3,500000.000,3500000.000,10.000\r\n"
       "\xbc\xec\xd0\xde\xbe\xae" "2,\xbe\xae,500010.500,3500020.250,9.800\r\n"
       "P3,,500030.000,3500030.000,\r\n"
       "A&B,,500060.000,3500060.000,2.000\r\n",
       "第8行的 CgPoint (P4)：未导入：东坐标 \"abc\" 不是数\n"
       "第9行的 CgPoint：未导入：没有点名 (name)\n"
       "1 个点没有高程：高程字段留空\n"},
      // As a Chinese program writes it, in the code page it names.
      {"site_gb2312.xml", 0,
       "\xbc\xec\xd0\xde\xbe\xae" "1,\xbe\xae,500000.000,3500000.000,10.000\r\n"
       "K2,\xb5\xbc\xcf\xdf\xb5\xe3,500002.000,3500001.000,\r\n",
       "1 个点没有高程：高程字段留空\n"},
      // Heights that are words: the point without height, never 0; a height
      // in metres is its number.
      {"text_heights.geojson", 4547,
       "H1,\xca\xf7,500000.000,3497499.107,12.250\r\n"  // 树
       "H2,\xca\xf7,500009.490,3497499.107,\r\n"
       "H3,,500018.980,3497499.107,\r\n"
       "H4,,500028.470,3497499.107,12.500\r\n"
       "H5,,500037.960,3497499.107,\r\n",
       "要素 1 (H2)：高程 \"n/a\" 不是数：此点不带高程导入\n"
       "要素 2 (H3)：高程 \"abc\" 不是数：此点不带高程导入\n"
       "3 个点没有高程：高程字段留空\n"},
      {"text_heights.gpkg", 4547,
       "H1,\xca\xf7,500000.000,3497499.107,12.250\r\n"
       "H2,\xca\xf7,500009.490,3497499.107,\r\n"
       "H3,,500018.980,3497499.107,\r\n"
       "H4,,500028.470,3497499.107,12.500\r\n"
       "H5,,500037.960,3497499.107,\r\n",
       "要素 2 (H2)：高程 \"n/a\" 不是数：此点不带高程导入\n"
       "要素 3 (H3)：高程 \"abc\" 不是数：此点不带高程导入\n"
       "3 个点没有高程：高程字段留空\n"},
      // The heights from the extended data ogr2ogr writes.
      {"ogr2ogr.kml", 4547,
       "\xb5\xbc\xcf\xdf\xb5\xe3K1,\xb5\xbc\xcf\xdf\xb5\xe3,500000.000,3497499.107,10.500\r\n"
       "\xb5\xe3" "2,,500009.490,3497510.195,11.000\r\n",
       ""},
      // As Google Earth writes placemarks: names with spaces, extended data,
      // altitudes on the ground, a placemark without coordinates, a path.
      {"google_earth.kml", 4547,
       "Simple-placemark,TREE,500000.000,3500000.000,48.275\r\n"
       "Simple-placemark-2,POLE,500009.488,3500000.000,\r\n",
       "第16行的 Placemark：点名 \"Simple placemark\" 改为 \"Simple-placemark\" (空格、逗号和控制字符改为 -)\n"
       "第34行的 Placemark：点名 \"Simple placemark\" 改为 \"Simple-placemark-2\" (空格、逗号和控制字符改为 -)\n"
       "第41行的 Placemark (Untitled Placemark)：未导入：没有坐标 (Point 为空)\n"
       "第47行的 Placemark (Path)：未导入：不是一个点 (线、面或多个几何)\n"
       "1 个点的高度未作高程：其 altitudeMode 不是 absolute，点贴在地面上\n"
       "1 个点没有高程：高程字段留空\n"},
      // X, Y, Z before the fields that name east and north; Z 0 where the
      // height field is empty.
      {"ogr2ogr_as_xyz.csv", 4547,
       "K1,\xb5\xbc\xcf\xdf\xb5\xe3,500000.000,3500000.000,10.500\r\n"
       "K2,,500012.250,3500020.500,\r\n",
       "1 个点没有高程：高程字段留空\n"},
      // Bare X and Y, decided by the system's area of use, either way round;
      // heights in metres.
      {"spreadsheet_xy_gbk.csv", 4547,
       "K1,\xb5\xbc\xcf\xdf\xb5\xe3,500000.000,3500000.000,48.275\r\n"
       "K2,,500020.250,3500010.500,48.300\r\n"
       "K3,,500030.000,3500030.000,\r\n",
       "表头只有 X坐标、Y坐标 列：X坐标 列作北坐标、Y坐标 列作东坐标：反过来读，点位在 EPSG:4547 的适用范围之外\n"
       "第4行 (K3)：高程 \"n/a\" 不是数：此点不带高程导入\n"
       "1 个点没有高程：高程字段留空\n"},
      {"xy_east_first.csv", 4547,
       "A,,500000.000,3500000.000,1.000\r\nB,,500010.000,3500010.000,2.000\r\n",
       "表头只有 x、y 列：y 列作北坐标、x 列作东坐标：反过来读，点位在 EPSG:4547 的适用范围之外\n"},
      {"cut_last_line.csv", 0,
       "K1,,4951.604,3548.730,41.250\r\nK2,,4951.604,3548.730,4.000\r\n",
       "最后一行 (第3行) 没有其他行都有的行尾：文件可能被截断，请核对此行\n"},
      // US survey feet (10000 ft is 3048.006 m); desc as the code.
      {"landxml_feet.xml", 0,
       "1,IP,1524.003,3048.006,30.480\r\nBP-(NO.-4-10),BM,1554.483,3078.486,30.937\r\n",
       "文件的长度单位为 USSurveyFoot (美国测量英尺)：坐标和高程乘以 0.3048006096 换算为米\n"
       "第8行的 CgPoint：点名 \"BP (NO.-4-10)\" 改为 \"BP-(NO.-4-10)\" (空格、逗号和控制字符改为 -)\n"},
      // Code page 936 without a .cpg: by the DBF's language byte, or by its text.
      {"ldid936.shp", 0,
       "\xb5\xbc\xcf\xdf\xb5\xe3K1,\xb5\xbc\xcf\xdf\xb5\xe3,500000.000,3497499.107,10.500\r\n"
       "\xb5\xe3" "2,,500009.490,3497510.195,11.000\r\n",
       ""},
      {"no_cpg936.shp", 0,
       "\xb5\xbc\xcf\xdf\xb5\xe3K1,\xb5\xbc\xcf\xdf\xb5\xe3,500000.000,3497499.107,10.500\r\n"
       "\xb5\xe3" "2,,500009.490,3497510.195,11.000\r\n",
       ""},
  };
  for (const Case& c : cases) {
    ImportResult result = Import(Fixture(c.file), c.epsg);
    ASSERT_TRUE(result.ok) << c.file << ": " << result.message;
    EXPECT_EQ(result.text, c.lines) << c.file;
    EXPECT_EQ(Problems(result), c.problems) << c.file;
  }
}

TEST(ForeignFiles, WhatCannotBeReadWhollyIsRefusedAndSaysWhy) {
  struct Case {
    const char* file;
    int epsg;
    const char* says;  // UTF-8, part of the message
  } cases[] = {
      {"cut_short.xml", 0, "第5行第28列不是正确的 XML"},
      {"cut_short.kml", 4547, "cut_short.kml"},
      {"cut_short.geojson", 4547, "cut_short.geojson"},
      // A header in code page 936 is shown as characters.
      {"no_coordinates_gbk.csv", 0, "的表头 (点号,甲,乙) 没有东坐标和北坐标列"},
      // Degrees are never taken for a grid.
      {"ldid936.shp", 4326, "EPSG:4326 (WGS 84) 是经纬度坐标系，不是点位的平面坐标：请给出投影坐标系，如 EPSG:4547"},
      {"text_heights.geojson", 4490, "EPSG:4490"},
      {"site.dat", 4326, "EPSG:4326 (WGS 84) 是经纬度坐标系"},
      {"xyh_bom.csv", 4326, "EPSG:4326 (WGS 84) 是经纬度坐标系"},
  };
  for (const Case& c : cases) {
    ImportResult result = Import(Fixture(c.file), c.epsg);
    EXPECT_FALSE(result.ok) << c.file;
    EXPECT_EQ(result.points, 0u) << c.file;
    EXPECT_TRUE(result.text.empty()) << c.file;
    EXPECT_NE(result.message.find(c.says), std::string::npos) << c.file << ": " << result.message;
  }
}

TEST(ForeignFiles, ACsvLineTooLongForPointsIsRefusedBeforeItIsRead) {
  test::TempFolder dir;
  {
    std::ofstream out(dir / "long.csv", std::ios::binary);
    out << "name,east,north,height,code\r\nA1,1,2,3,x\r\nA2,1,2,3,";
    out << std::string(11u << 20, 'x') << "\r\nA3,1,2,3,x\r\n";
  }
  ImportResult result = Import(dir / "long.csv");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message.find("第3行长于 1 MiB"), std::string::npos) << result.message;
}

}  // namespace
}  // namespace pqv
