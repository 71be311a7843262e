// Where an export writes, and what it leaves when it fails: only a regular
// file (or none) is replaced, once the new one is complete; anything else is
// refused and left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/testing/temp_folder.h"
#include "export/output_target.h"
#include "export/point_export.h"
#include "export/testing/site_points.h"

namespace pqv {
namespace {

namespace fs = std::filesystem;

// Checks what is on disk after exports that succeed and exports that are refused or fail midway.
// Most tests put files or links in a temporary folder, run ExportPoints through the fixture's
// Export, and compare Snapshot results from before and after, so a changed byte, a missing file
// and a leftover all show up. Tests that depend on symbolic links skip themselves or drop those
// cases where links cannot be made. The last test calls PlanOutputTarget and ExistingOutputFiles
// directly, without exporting.
constexpr ExportFormat kAllFormats[] = {ExportFormat::kDxf,  ExportFormat::kCsv,
                                        ExportFormat::kGeoJson, ExportFormat::kKml,
                                        ExportFormat::kGpkg, ExportFormat::kShp,
                                        ExportFormat::kDat,  ExportFormat::kLandXml};

// Everything under a folder, links not followed: each file's bytes, "<folder>"
// or "<link to ...>".
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).generic_string();
    // Asked first, since is_directory and is_regular_file follow links: a link to a folder would
    // be recorded as "<folder>", and its replacement by a real folder would go unnoticed.
    if (entry.is_symlink()) {
      found[name] = "<link to " + fs::read_symlink(entry.path()).generic_string() + ">";
    } else if (entry.is_directory()) {
      found[name] = "<folder>";
    } else if (entry.is_regular_file()) {
      std::ifstream file(entry.path(), std::ios::binary);
      found[name].assign(std::istreambuf_iterator<char>(file), {});
    } else {
      found[name] = "<other>";
    }
  }
  return found;
}

// An epsg of 0 stands for a local grid, which ExportPoints refuses for the geographic formats;
// tests that pass 0 therefore use CSV or Shapefile.
ExportOptions Options(ExportFormat format, int epsg = 4547) {
  ExportOptions options;
  options.format = format;
  options.system.epsg = epsg;
  return options;
}

std::string Name(ExportFormat format) { return std::string(FormatInfo(format).name); }

// GoogleTest builds a new fixture for each test, so dir_ is not shared between tests. The entry
// counts below rely on that.
class ExportOutput : public testing::Test {
 protected:
  ExportResult Export(ExportFormat format, const std::string& out, int epsg = 4547) {
    return ExportPoints(test::SitePoints(), out, Options(format, epsg));
  }
  test::TempFolder dir_;
};

TEST_F(ExportOutput, WhatIsNoRegularFileIsRefusedAndLeftAsItWas) {
  dir_.Write("data/field.txt", "K1,,1.000,2.000,3.000\r\n");
  dir_.Write("data/old.shp", "an earlier drawing");
  dir_.Write("data/sub/deeper.txt", "kept");
  struct Case {
    std::string out;
    std::string said;  // in the message
  };
  std::vector<Case> cases = {
      {dir_ / "data", "这是一个文件夹, 不是文件"},
      {dir_ / "data/", "没有文件名"},
      {dir_ / "no-folder/site.out", "找不到要保存到的文件夹"},
  };
  // Where links cannot be made, the three cases above still run; the link cases are added only
  // when both links exist.
  if (dir_.TryLink("data-link", dir_ / "data") && dir_.TryLink("dangling", dir_ / "nothing-here")) {
    cases.push_back({dir_ / "data-link", "这是指向文件夹的链接"});
    cases.push_back({dir_ / "data-link/", "没有文件名"});
    cases.push_back({dir_ / "dangling", "它指向的文件不存在"});
  }
  const auto before = Snapshot(dir_.Path());
  for (ExportFormat format : kAllFormats) {
    for (const Case& c : cases) {
      ExportResult result = Export(format, c.out);
      EXPECT_FALSE(result.ok) << Name(format) << " to " << c.out;
      EXPECT_NE(result.message.find(c.said), std::string::npos) << result.message;
      EXPECT_NE(result.message.find(c.out), std::string::npos) << result.message;
    }
  }
  // One comparison covers all the attempts: 8 formats by 3 cases are 24 refusals, or 48 with the
  // three link cases.
  EXPECT_EQ(Snapshot(dir_.Path()), before);
}

TEST_F(ExportOutput, AReadOnlyFileIsRefusedAndKept) {
  for (ExportFormat format : kAllFormats) {
    const std::string name = "site" + std::string(FormatInfo(format).extension);
    dir_.Write(name, "marked read-only");
    fs::permissions(dir_ / name, fs::perms::owner_read);
    ExportResult result = Export(format, dir_ / name);
    EXPECT_FALSE(result.ok) << name;
    EXPECT_NE(result.message.find("该文件是只读的"), std::string::npos) << result.message;
    EXPECT_EQ(dir_.Read(name), "marked read-only");
  }
  // One file per format, 8 in all: a temporary folder left behind, or a .dbf written beside the
  // refused site.shp, would raise the count.
  EXPECT_EQ(Snapshot(dir_.Path()).size(), std::size(kAllFormats));
}

TEST_F(ExportOutput, ALinkToAFileIsFollowedAndStaysALink) {
  dir_.Write("real/site.csv", "an earlier export");
  if (!dir_.TryLink("site.csv", dir_ / "real/site.csv")) GTEST_SKIP() << "no symbolic links here";
  ASSERT_TRUE(Export(ExportFormat::kCsv, dir_ / "site.csv", 0).ok);
  EXPECT_TRUE(fs::is_symlink(dir_ / "site.csv"));
  EXPECT_EQ(dir_.Read("real/site.csv").rfind("\xEF\xBB\xBFname,east,north,height,code\r\nK1,", 0),
            0u);
  EXPECT_EQ(Snapshot(dir_.Path()).size(), 3u);  // real, real/site.csv, site.csv
}

TEST_F(ExportOutput, ALinkToAShapefileIsFollowedAndItsSetWrittenBesideWhatItPointsTo) {
  dir_.Write("real/site.shp", "an earlier export");
  if (!dir_.TryLink("link.shp", dir_ / "real/site.shp")) GTEST_SKIP() << "no symbolic links here";
  ExportResult result = Export(ExportFormat::kShp, dir_ / "link.shp", 4547);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.shp"));
  std::map<std::string, std::string> files = Snapshot(dir_.Path());
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) names.push_back(name);
  // PlanOutputTarget takes the base name from the file the link points to, so the set is called
  // site and not link. Snapshot's map is ordered by name, so this list must be too.
  EXPECT_EQ(names, (std::vector<std::string>{"link.shp", "real", "real/site.cpg", "real/site.dbf",
                                             "real/site.prj", "real/site.shp", "real/site.shx"}));
}

// For a Shapefile, "plain" lacks the ending and gets the lower-case ones, while a name ending in
// exactly ".SHP" gets its companions in capitals. The other formats write to the name as given and
// add no ending.
TEST_F(ExportOutput, TheFileIsWrittenAsNamedOrGetsTheEndingsOfItsSet) {
  struct Case {
    ExportFormat format;
    std::string out;
    std::vector<std::string> files;  // all there is afterwards
    // Held as a std::string with an explicit length for the Shapefile, whose first bytes are
    // zeros: a C string would end there and the check would compare nothing.
    std::string begins;              // the first file's first bytes
  } cases[] = {
      {ExportFormat::kCsv, "points.txt", {"points.txt"}, "\xEF\xBB\xBFname,east"},
      {ExportFormat::kDxf, "drawing", {"drawing"}, "  0"},
      {ExportFormat::kGeoJson, "site.json", {"site.json"}, "{"},
      {ExportFormat::kKml, "site", {"site"}, "<?xml"},
      {ExportFormat::kDat, "coordinates", {"coordinates"}, "K1,"},
      {ExportFormat::kLandXml, "site.landxml", {"site.landxml"}, "<?xml"},
      {ExportFormat::kGpkg, "site.db", {"site.db"}, "SQLite format 3"},
      {ExportFormat::kShp,
       "plain",
       {"plain.shp", "plain.shx", "plain.dbf", "plain.prj", "plain.cpg"},
       std::string("\x00\x00\x27\x0a", 4)},
      {ExportFormat::kShp,
       "CAPS.SHP",
       {"CAPS.SHP", "CAPS.SHX", "CAPS.DBF", "CAPS.PRJ", "CAPS.CPG"},
       std::string("\x00\x00\x27\x0a", 4)},
  };
  for (const Case& c : cases) {
    test::TempFolder dir;
    ExportResult result = Export(c.format, dir / c.out);
    ASSERT_TRUE(result.ok) << c.out << ": " << result.message;
    std::map<std::string, std::string> files = Snapshot(dir.Path());
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) names.push_back(name);
    std::vector<std::string> expected = c.files;
    // Snapshot gives the names in byte order, while a case lists its main file first, which
    // files[0] below relies on; hence a sorted copy.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected) << c.out;
    EXPECT_EQ(files[c.files[0]].substr(0, c.begins.size()), c.begins) << c.out;
    EXPECT_EQ(result.files.front(), dir / c.files[0]);
  }
}

TEST_F(ExportOutput, AShapefileReplacesTheWholeSetAndAFailureLeavesItAsItWas) {
  const std::string out = dir_ / "set.shp";
  ASSERT_TRUE(Export(ExportFormat::kShp, out).ok);
  dir_.Write("set.qix", "an index of the earlier points");
  const auto earlier = Snapshot(dir_.Path());
  ASSERT_EQ(earlier.size(), 6u);

  // Refused before anything is written: an unknown system, in every format.
  for (ExportFormat format : kAllFormats) {
    // GridReferenceOf refuses the number before ExportPoints reaches a writer, so formats of a
    // single file leave set.shp alone as well.
    ExportResult unknown = Export(format, out, 999999);
    EXPECT_FALSE(unknown.ok) << Name(format);
    EXPECT_NE(unknown.message.find("EPSG:999999"), std::string::npos) << unknown.message;
  }
  EXPECT_EQ(Snapshot(dir_.Path()), earlier);

  // A local grid has no .prj: the old one goes with the old index, as they
  // would tell of points no longer there.
  std::vector<Point> fewer = test::SitePoints();
  fewer.pop_back();
  ExportResult local = ExportPoints(fewer, out, Options(ExportFormat::kShp, 0));
  ASSERT_TRUE(local.ok) << local.message;
  const auto now = Snapshot(dir_.Path());
  EXPECT_EQ(now.count("set.prj"), 0u);
  EXPECT_EQ(now.count("set.qix"), 0u);
  // Of the six files, .shp, .shx, .dbf and .cpg remain.
  EXPECT_EQ(now.size(), 4u);
  EXPECT_NE(now.at("set.shp"), earlier.at("set.shp"));
}

TEST_F(ExportOutput, AFailureWhileWritingLeavesTheEarlierFileByteForByte) {
  // The last point is no point of the system: found only once the others
  // have been written.
  std::vector<Point> points = test::SitePoints();
  // Puts 2,000 good points ahead of the bad one, so the writer has already produced output when
  // the conversion of an east of 1e30 fails.
  for (int i = 0; i < 2000; ++i) points.push_back(points[i % 3]);
  points.push_back(points[0]);
  points.back().east = 1e30;
  // WriteGis converts each point to longitude and latitude even for GeoPackage and Shapefile,
  // which keep grid coordinates, so the bad point stops them too. WriteCsv does no conversion, so
  // CSV would not fail this way.
  for (ExportFormat format : {ExportFormat::kGeoJson, ExportFormat::kKml, ExportFormat::kGpkg,
                              ExportFormat::kShp}) {
    test::TempFolder dir;
    const std::string out = dir / ("site" + std::string(FormatInfo(format).extension));
    ASSERT_TRUE(Export(format, out).ok);
    const auto earlier = Snapshot(dir.Path());
    ExportResult failed = ExportPoints(points, out, Options(format));
    EXPECT_FALSE(failed.ok) << Name(format);
    EXPECT_NE(failed.message.find("无法由 EPSG:4547 换算为经纬度"), std::string::npos)
        << failed.message;
    EXPECT_EQ(Snapshot(dir.Path()), earlier) << Name(format);
  }
}

TEST_F(ExportOutput, TheFilesAnExportWouldReplaceAreTold) {
  OutputTarget target;
  std::string error;
  ASSERT_TRUE(PlanOutputTarget(dir_ / "site", ExportFormat::kShp, &target, &error)) << error;
  EXPECT_TRUE(ExistingOutputFiles(target).empty());
  dir_.Write("site.dbf", "old");
  dir_.Write("site.shp", "old");
  // Planning again into the same target works because the members of the earlier plan are cleared
  // first: 8 endings for the points and 8 for the lines give 16 members, not 32.
  ASSERT_TRUE(PlanOutputTarget(dir_ / "site", ExportFormat::kShp, &target, &error)) << error;
  // The expected order is that of the planned set, .shp before .dbf, not the order in which the
  // files were written above.
  EXPECT_EQ(ExistingOutputFiles(target),
            (std::vector<std::string>{dir_ / "site.shp", dir_ / "site.dbf"}));
}

}  // namespace
}  // namespace pqv
