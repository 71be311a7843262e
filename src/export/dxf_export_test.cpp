#include "export/dxf_export.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/cancel_token.h"
#include "core/testing/temp_folder.h"
#include "export/dxf_import.h"
#include "export/testing/site_points.h"

namespace pqv {
namespace {

// The values of every group with this code, in the order of the file.
std::vector<std::string> Groups(const std::string& dxf, const std::string& code) {
  std::vector<std::string> values;
  const std::string marker = "\r\n" + code + "\r\n";
  for (size_t at = dxf.find(marker); at != std::string::npos; at = dxf.find(marker, at + 1)) {
    const size_t value = at + marker.size();
    values.push_back(dxf.substr(value, dxf.find("\r\n", value) - value));
  }
  return values;
}

// Codes that a CAD program takes for one layer (layer names are compared in
// capitals), or for a layer of the drawing's own, give one layer entry; the
// CODE attribute keeps each code as it was. No handle reaches $HANDSEED.
TEST(DxfExport, OneLayerForCodesCadTakesAsOneAndHandlesBelowTheSeed) {
  test::TempFolder dir;
  std::vector<Point> points;
  const std::vector<std::string> codes = {"abc", "ABC", "point_name", "0", "a/b", "a|b",
                                          "\xb5\xe3" "a", "\xb5\xe3" "A",  // 点a, 点A: one
                                          "\x81\x61", "\x81\x41"};  // two characters: two
  for (size_t i = 0; i < codes.size(); ++i) {
    Point p;
    p.name = "P" + std::to_string(i);
    p.code = codes[i];
    p.east = static_cast<double>(i);
    p.height = 1.0;
    points.push_back(p);
  }
  ExportOptions options;
  options.format = ExportFormat::kDxf;
  ASSERT_TRUE(ExportPoints(points, dir / "codes.dxf", options).ok);
  const std::string dxf = dir.Read("codes.dxf");

  const std::string tables = dxf.substr(0, dxf.find("BLOCKS"));
  std::map<std::string, int> layers;  // a layer entry's name: how often
  for (size_t at = tables.find("AcDbLayerTableRecord\r\n  2\r\n"); at != std::string::npos;
       at = tables.find("AcDbLayerTableRecord\r\n  2\r\n", at + 1)) {
    const size_t name = at + 27;
    ++layers[tables.substr(name, tables.find("\r\n", name) - name)];
  }
  EXPECT_EQ(layers, (std::map<std::string, int>{{"0", 1},
                                                {"POINT_NAME", 1},
                                                {"POINT_HEIGHT", 1},
                                                {"POINT_CODE", 1},
                                                {"abc", 1},
                                                {"a_b", 1},
                                                {"\xb5\xe3" "a", 1},
                                                {"\x81\x61", 1},
                                                {"\x81\x41", 1}}));

  const std::vector<std::string> handles = Groups(dxf, "  5");
  ASSERT_EQ(dxf.find("$HANDSEED\r\n  5\r\n"), dxf.find("\r\n  5\r\n") - 9);  // the first
  const unsigned long seed = std::stoul(handles.front(), nullptr, 16);
  EXPECT_GT(handles.size(), 5 * points.size());
  for (size_t i = 1; i < handles.size(); ++i) {
    EXPECT_LT(std::stoul(handles[i], nullptr, 16), seed) << handles[i];
  }

  ImportResult back = ImportDxf(dir / "codes.dxf");
  ASSERT_TRUE(back.ok) << back.message;
  std::string expected;
  for (const Point& p : points) {
    expected += p.name + "," + p.code + "," + std::to_string(static_cast<int>(p.east)) +
                ".000,0.000,1.000\r\n";
  }
  EXPECT_EQ(back.text, expected);
}

// A cancelled export stops writing its drawing and leaves the earlier one.
TEST(DxfExport, ACancelledExportLeavesTheEarlierDrawing) {
  test::TempFolder dir;
  ExportOptions options;
  options.format = ExportFormat::kDxf;
  ASSERT_TRUE(ExportPoints(test::SitePoints(), dir / "site.dxf", options).ok);
  const std::string earlier = dir.Read("site.dxf");
  CancelToken cancel;
  cancel.Cancel();
  options.cancel = &cancel;
  std::vector<Point> more = test::SitePoints();
  more.resize(10000, more.front());
  ExportResult cancelled = ExportPoints(more, dir / "site.dxf", options);
  EXPECT_FALSE(cancelled.ok);
  EXPECT_EQ(cancelled.message, kExportCancelled);
  EXPECT_EQ(dir.Read("site.dxf"), earlier);
}

// ezdxf, as a CAD program other than this one, reads the drawing without an
// error and finds each point a block reference with its name, height and
// code, the Chinese intact, in a style with a Chinese font.
// What ezdxf reads of a drawing (see read_with_ezdxf.py), and, with `resaved`
// named, the drawing as ezdxf saves it again.
std::string ReadWithEzdxf(const std::string& drawing, const std::string& resaved = "") {
  const std::string reader = "/usr/bin/python3 " + std::string(PQV120_DXF_FIXTURES) +
                             "/read_with_ezdxf.py";
  std::string read;
  if (std::FILE* pipe = popen((reader + " " + drawing + " " + resaved).c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) read.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0);
  }
  return read;
}

bool HasEzdxf() { return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0; }

TEST(DxfExport, EzdxfReadsThePointsWithTheirAttributes) {
  if (!HasEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  test::TempFolder dir;
  ExportOptions options;
  options.format = ExportFormat::kDxf;
  ASSERT_TRUE(ExportPoints(test::SitePoints(), dir / "site.dxf", options).ok);
  const std::string read = ReadWithEzdxf(dir / "site.dxf");
  EXPECT_EQ(read,
            "encoding gbk\n"
            "errors 0\n"
            "style Standard \n"
            "style PQV120_SIMSUN simsun.ttc\n"
            "insert 导线点 500000.000 3500000.000 10.000 NAME=K1 HEIGHT=10.000 CODE=导线点\n"
            "insert 10kV电杆 512345.678 3498765.432 20.500 NAME=点7 HEIGHT=20.500 CODE=10kV电杆\n"
            "insert 0 499876.543 3500123.457 0.000 NAME=Q\"3 HEIGHT= CODE=\n");
}

// The style for drawing programs that show no block attributes: ezdxf finds
// each point a POINT with its texts in a group, and the drawing it saves
// again comes back in as the same points.
TEST(DxfExport, PointsWithTextsInGroupsSurviveEzdxfSavingThemAgain) {
  if (!HasEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  test::TempFolder dir;
  ExportOptions options;
  options.format = ExportFormat::kDxf;
  options.dxf_labels = DxfLabels::kText;
  ASSERT_TRUE(ExportPoints(test::SitePoints(), dir / "site.dxf", options).ok);
  const std::string read = ReadWithEzdxf(dir / "site.dxf", dir / "resaved.dxf");
  EXPECT_EQ(read,
            "encoding gbk\n"
            "errors 0\n"
            "style Standard \n"
            "style PQV120_SIMSUN simsun.ttc\n"
            "point 导线点 500000.000 3500000.000 10.000\n"
            "text POINT_NAME K1\n"
            "text POINT_HEIGHT 10.000\n"
            "text POINT_CODE 导线点\n"
            "point 10kV电杆 512345.678 3498765.432 20.500\n"
            "text POINT_NAME 点7\n"
            "text POINT_HEIGHT 20.500\n"
            "text POINT_CODE 10kV电杆\n"
            "point 0 499876.543 3500123.457 0.000\n"
            "text POINT_NAME Q\"3\n"
            "group POINT TEXT TEXT TEXT\n"
            "group POINT TEXT TEXT TEXT\n"
            "group POINT TEXT\n");
  const ImportResult ours = ImportDxf(dir / "site.dxf");
  const ImportResult resaved = ImportDxf(dir / "resaved.dxf");
  ASSERT_TRUE(ours.ok) << ours.message;
  ASSERT_TRUE(resaved.ok) << resaved.message;
  EXPECT_EQ(ours.points, 3u);
  EXPECT_EQ(resaved.text, ours.text);
}

}  // namespace
}  // namespace pqv
