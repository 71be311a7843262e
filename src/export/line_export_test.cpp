// The lines of the codes in every format that holds them, read back by
// readers other than the program's: ezdxf for the drawing, GDAL's ogrinfo for
// the GIS files (GDAL's reading in this process where there is no ogrinfo). Each line must come back with its vertices in the order
// measured, closed where closed, on its layer.
#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/testing/temp_folder.h"
#include "core/utf8_text.h"
#include "export/gdal_handles.h"
#include "export/gdal_runtime.h"
#include "export/point_export.h"
#include "linework/code_lines.h"
#include "linework/testing/gbk_text.h"

namespace pqv {
namespace {

using test::Gbk;

// A road's two edges (the second with a point of no height) and a house.
std::vector<Point> RoadPoints() {
  struct Row {
    const char* name;
    const char* code;
    double east, north;
    std::optional<double> height;
  };
  const Row rows[] = {{"K1", "导线点", 500000, 3500000, 10.0},   {"A1", "路边线", 500010, 3500000, 10.1},
                      {"B1", "路边线2", 500010, 3500008, {}},    {"A2", "路边线", 500020, 3500001, 10.2},
                      {"B2", "路边线2", 500020, 3500009, 10.3},  {"H1", "房屋", 500030, 3500000, 11.0},
                      {"H2", "房屋", 500040, 3500000, 11.0},     {"H3", "房屋", 500040, 3500010, 11.5}};
  std::vector<Point> points;
  for (const Row& row : rows) {
    Point point;
    point.name = row.name;
    point.code = Gbk(row.code);
    point.east = row.east;
    point.north = row.north;
    point.height = row.height;
    point.line = static_cast<uint32_t>(points.size() + 1);
    points.push_back(point);
  }
  return points;
}

ExportOptions WithLines(ExportFormat format, const std::vector<Point>& points) {
  ExportOptions options;
  options.format = format;
  const CodeTable table =
      ReadCodeTable("编码,类型,图层,颜色\n路边线,线,交通,30\n房屋,闭合线,居民地,6\n").table;
  options.lines = BuildCodeLines(points, table).lines;
  EXPECT_EQ(options.lines.size(), 3u);
  return options;
}

std::string Output(const std::string& command) {
  std::string read;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) read.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << command;
  }
  return read;
}

TEST(LineExport, EzdxfReadsEachLineAsAPolylineOnItsLayer) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "python3-ezdxf is not installed";
  }
  test::TempFolder dir;
  const std::vector<Point> points = RoadPoints();
  ASSERT_TRUE(ExportPoints(points, dir / "road.dxf", WithLines(ExportFormat::kDxf, points)).ok);
  std::string read = Output("/usr/bin/python3 " + std::string(PQV120_DXF_FIXTURES) +
                            "/read_with_ezdxf.py " + dir / "road.dxf");
  // The points as before; the polylines after them.
  EXPECT_NE(read.find("errors 0\n"), std::string::npos) << read;
  EXPECT_NE(read.find("insert 路边线 500010.000 3500000.000 10.100 NAME=A1"), std::string::npos) << read;
  read = read.substr(read.find("\npolyline") + 1);
  EXPECT_EQ(read,
            "polyline3d 交通 30 open 500010.000,3500000.000,10.100 500020.000,3500001.000,10.200\n"
            "lwpolyline 交通 30 open 500010.000,3500008.000 500020.000,3500009.000\n"
            "polyline3d 居民地 6 closed 500030.000,3500000.000,11.000 500040.000,3500000.000,11.000 "
            "500040.000,3500010.000,11.500\n");
}

// Points with texts in groups beside the lines: every handle its own (the
// groups' above the lines'), each point's group read back.
TEST(LineExport, PointsWithTextsInGroupsAndLinesKeepTheirHandlesApart) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "python3-ezdxf is not installed";
  }
  test::TempFolder dir;
  const std::vector<Point> points = RoadPoints();
  ExportOptions options = WithLines(ExportFormat::kDxf, points);
  options.dxf_labels = DxfLabels::kText;
  ASSERT_TRUE(ExportPoints(points, dir / "road.dxf", options).ok);
  const std::string read = Output("/usr/bin/python3 " + std::string(PQV120_DXF_FIXTURES) +
                                  "/read_with_ezdxf.py " + dir / "road.dxf");
  EXPECT_NE(read.find("errors 0\n"), std::string::npos) << read;
  size_t groups = 0;
  for (size_t at = read.find("\ngroup POINT TEXT"); at != std::string::npos; at = read.find("\ngroup POINT TEXT", at + 1)) {
    ++groups;
  }
  EXPECT_EQ(groups, points.size()) << read;
  const std::string lines = Output(std::string(PQV120_CLI) + " import " + dir / "road.dxf" + " 2>&1");
  EXPECT_NE(lines.find("8 points read"), std::string::npos) << lines;
}

// A 2D drawing has 2D polylines only; the program's own import reads the
// points back and leaves the lines alone.
TEST(LineExport, FlatDrawingsHaveFlatLinesAndImportReadsOnlyThePoints) {
  test::TempFolder dir;
  const std::vector<Point> points = RoadPoints();
  ExportOptions options = WithLines(ExportFormat::kDxf, points);
  options.three_d = false;
  ASSERT_TRUE(ExportPoints(points, dir / "flat.dxf", options).ok);
  const std::string pqv = std::string(PQV120_CLI);
  const std::string lines = Output(pqv + " import " + dir / "flat.dxf" + " 2>&1");
  EXPECT_EQ(lines.find("未读"), std::string::npos) << lines;
  EXPECT_NE(lines.find("8 points read"), std::string::npos) << lines;
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) return;
  const std::string read = Output("/usr/bin/python3 " + std::string(PQV120_DXF_FIXTURES) +
                                  "/read_with_ezdxf.py " + dir / "flat.dxf");
  EXPECT_EQ(read.find("polyline3d"), std::string::npos) << read;
  EXPECT_NE(read.find("lwpolyline 居民地 6 closed 500030.000,3500000.000"), std::string::npos) << read;
}

// What ogrinfo says of a file's features: for each layer, each feature's
// fields and its geometry, as ogrinfo writes them.
struct Feature {
  std::map<std::string, std::string> fields;
  std::string geometry;  // "LINESTRING Z (...)"
};

// Where ogrinfo is not there (the Windows build under wine), GDAL in this
// process reads the file, its features written out as ogrinfo writes them.
std::map<std::string, std::vector<Feature>> ReadInProcess(const std::string& path) {
  std::map<std::string, std::vector<Feature>> layers;
  StartGdal();
  GdalDataset dataset(static_cast<GDALDataset*>(GDALOpenEx(path.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr)));
  EXPECT_TRUE(dataset) << path;
  if (!dataset) return layers;
  for (OGRLayer* layer : dataset->GetLayers()) {
    std::vector<Feature>& features = layers[layer->GetName()];
    for (auto& feature : *layer) {
      Feature read;
      for (int i = 0; i < feature->GetFieldCount(); ++i) {
        read.fields[feature->GetFieldDefnRef(i)->GetNameRef()] =
            feature->IsFieldSetAndNotNull(i) ? feature->GetFieldAsString(i) : "(null)";
      }
      if (const OGRGeometry* geometry = feature->GetGeometryRef()) {
        read.geometry = geometry->exportToWkt(OGRWktOptions());
      }
      features.push_back(read);
    }
  }
  return layers;
}

std::map<std::string, std::vector<Feature>> ReadWithOgrinfo(const std::string& path) {
  if (std::system("ogrinfo --version >/dev/null 2>&1") != 0) return ReadInProcess(path);
  std::map<std::string, std::vector<Feature>> layers;
  std::istringstream lines(Output("ogrinfo -q -al -nomd " + path));
  std::vector<Feature>* layer = nullptr;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("OGRFeature(", 0) == 0) {
      layer = &layers[line.substr(11, line.find(')') - 11)];
      layer->emplace_back();
    } else if (layer && line.rfind("  ", 0) == 0) {
      const size_t equals = line.find(") = ");
      if (equals != std::string::npos) {
        layer->back().fields[line.substr(2, line.find(' ', 2) - 2)] = line.substr(equals + 4);
      } else if (line.find('(') != std::string::npos) {
        layer->back().geometry = line.substr(2);
      }
    }
  }
  return layers;
}

// A place in the plan, "x y", of the coordinates "x y [z]" as ogrinfo writes them.
std::string InPlan(const std::string& coordinates) {
  const size_t begin = coordinates.find_first_not_of(' ');
  const size_t space = coordinates.find(' ', begin);
  return coordinates.substr(begin, coordinates.find(' ', space + 1) - begin);
}

// The place of a point geometry, and of each vertex of a line's.
std::string PointPlace(const std::string& wkt) {
  return InPlan(wkt.substr(wkt.find('(') + 1, wkt.find(')') - wkt.find('(') - 1));
}

std::vector<std::string> Vertices(const std::string& wkt) {
  std::string inner = wkt.substr(wkt.rfind('(') + 1);
  inner = inner.substr(0, inner.find(')'));
  std::vector<std::string> vertices;
  std::istringstream parts(inner);
  for (std::string vertex; std::getline(parts, vertex, ',');) vertices.push_back(InPlan(vertex));
  return vertices;
}

TEST(LineExport, GdalReadsTheLinesLayerOfEveryGisFormat) {
  struct Case {
    ExportFormat format;
    const char* file;
    const char* points_layer;
    const char* lines_file;  // where the lines are, when not in the file itself
    const char* lines_layer;  // its features that are no points
    const char* closed_geometry;
  };
  const Case cases[] = {
      {ExportFormat::kGpkg, "road.gpkg", "points", nullptr, "lines", "POLYGON"},
      {ExportFormat::kGeoJson, "road.geojson", "points", nullptr, "points", "POLYGON"},
      {ExportFormat::kKml, "road.kml", "points", nullptr, "lines", "POLYGON"},
      {ExportFormat::kShp, "road.shp", "road", "road_lines.shp", "road_lines", "LINESTRING"},
  };
  const std::vector<Point> points = RoadPoints();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    test::TempFolder dir;
    ExportOptions options = WithLines(c.format, points);
    ASSERT_TRUE(ParseCoordinateSystem("EPSG:4547", &options.system, nullptr));
    const ExportResult result = ExportPoints(points, dir / c.file, options);
    ASSERT_TRUE(result.ok) << result.message;
    std::map<std::string, std::vector<Feature>> layers = ReadWithOgrinfo(dir / c.file);
    if (c.lines_file) {
      for (auto& [name, features] : ReadWithOgrinfo(dir / c.lines_file)) layers[name] = features;
    }
    std::map<std::string, std::string> place;  // by point name
    for (const Feature& point : layers[c.points_layer]) {
      if (point.geometry.rfind("POINT", 0) != 0) continue;
      const std::string name = point.fields.count("name") ? point.fields.at("name") : point.fields.at("Name");
      place[name] = PointPlace(point.geometry);
    }
    ASSERT_EQ(place.size(), points.size());
    std::vector<Feature> lines;
    for (const Feature& feature : layers[c.lines_layer]) {
      if (feature.geometry.rfind("POINT", 0) != 0) lines.push_back(feature);
    }
    ASSERT_EQ(lines.size(), 3u);
    struct Expected {
      const char* code;
      const char* string;
      std::vector<std::string> names;
      bool closed;
    };
    const Expected expected[] = {{"路边线", "", {"A1", "A2"}, false},
                                 {"路边线", "2", {"B1", "B2"}, false},
                                 {"房屋", "", {"H1", "H2", "H3", "H1"}, true}};
    for (size_t i = 0; i < lines.size(); ++i) {
      const Feature& line = lines[i];
      if (line.fields.count("code")) {
        EXPECT_EQ(line.fields.at("code"), expected[i].code);
        // A dBASE field cannot tell an empty text from none.
        const std::string string = line.fields.count("string") ? line.fields.at("string") : "";
        EXPECT_EQ(string == "(null)" ? "" : string, expected[i].string);
        EXPECT_EQ(line.fields.at("points"), std::to_string(expected[i].names.size() - expected[i].closed));
      } else {
        // GDAL's own KML driver (where GDAL has no libkml) reads the
        // placemark's name, not its extended data.
        ASSERT_EQ(c.format, ExportFormat::kKml);
        EXPECT_EQ(line.fields.at("Name"), std::string(expected[i].code) + expected[i].string);
      }
      EXPECT_EQ(line.geometry.substr(0, line.geometry.find(' ')),
                expected[i].closed ? c.closed_geometry : "LINESTRING")
          << line.geometry;
      std::vector<std::string> want;
      for (const std::string& name : expected[i].names) want.push_back(place[name]);
      EXPECT_EQ(Vertices(line.geometry), want) << line.geometry;
    }
  }
}

}  // namespace
}  // namespace pqv
