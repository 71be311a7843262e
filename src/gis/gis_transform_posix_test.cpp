// What pqv120-cli transform computes, against PROJ's own tools: the pipeline
// that 'show' prints run through cct, and the change of zone through cs2cs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/testing/temp_folder.h"
#include "points/read_points.h"
#include "core/testing/program_run.h"
#include "transform/testing/transform_files.h"
#include "transform/proj_pipeline.h"

namespace pqv {
namespace {

using test::ProgramRun;
using test::RunProgram;

// Checks the program's transform command against PROJ's own cct and cs2cs, which are looked up in
// two fixed folders; the tests are skipped if either is absent. One test fits parameters, runs the
// pipeline that show prints through cct, and compares the result with apply. The other changes
// zones with apply and with cs2cs. Both start from the same site points, written once as the
// program's point file and once as plain columns for PROJ, and compare the results point by point
// to half a millimetre.
std::string Tool(const char* name) {
  for (const char* folder : {"/usr/bin/", "/usr/local/bin/"}) {
    const std::string path = std::string(folder) + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

// The numbers of each line of PROJ's output.
std::vector<std::vector<double>> Numbers(const std::string& out) {
  std::vector<std::vector<double>> lines;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<double> numbers;
    std::string field;
    while (fields >> field) numbers.push_back(ParseDouble(field));
    // Blank lines are dropped, so that entry i of the result belongs to point i of the input.
    if (!numbers.empty()) lines.push_back(numbers);
  }
  return lines;
}

// The caller picks the axis order: east first for the printed pipeline, north first for cs2cs with
// EPSG codes. Every point must have a height, as it is read without a check.
std::string ProjInput(const PointSet& set, bool north_first) {
  std::string text;
  for (const Point& p : set.points) {
    const double first = north_first ? p.north : p.east, second = north_first ? p.east : p.north;
    text += FormatFixed(first, 4) + " " + FormatFixed(second, 4) + " " + FormatFixed(*p.height, 4) + "\n";
  }
  return text;
}

class CliTransformProj : public testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running, so a machine without PROJ's tools
    // reports a skip and not a failure.
    if (Tool("cct").empty() || Tool("cs2cs").empty()) GTEST_SKIP() << "PROJ's cct and cs2cs (proj-bin) are missing";
  }
  std::string File(const std::string& name) { return dir_ / name; }
  test::TempFolder dir_;
};

// Common points for seven parameters: the site on Beijing 1954, and on
// CGCS2000 through PROJ's helmert with Beijing-like parameters.
void WriteSevenParameterFiles(const test::TempFolder& dir) {
  dir.Write("site.txt", test::SourceText());
  ProjPipeline made;
  std::string error;
  // The steps undo the projection on the Krassovsky ellipsoid, go to geocentric XYZ, apply the
  // seven parameters, return to degrees on GRS80 and project again. The ASSERT macros return
  // without a value, so this helper has to be void.
  ASSERT_TRUE(made.Start("+proj=pipeline +step +inv +proj=tmerc +lon_0=114 +x_0=500000 +ellps=krass "
                         "+step +proj=cart +ellps=krass +step +proj=helmert +x=-15.8 +y=154.4 +z=82.3 "
                         "+rx=0.35 +ry=-1.2 +rz=2.75 +s=-3.25 +convention=coordinate_frame "
                         "+step +inv +proj=cart +ellps=GRS80 +step +proj=tmerc +lon_0=114 +x_0=500000 +ellps=GRS80",
                         &error))
      << error;
  std::string job;
  for (const Point& p : ReadOrtiqPointSet(test::SourceText()).points) {
    Xyz xyz{p.east, p.north, *p.height};
    // Forward overwrites xyz in place; the job line below takes the moved values with the old name
    // and code.
    ASSERT_TRUE(made.Forward(&xyz));
    job += test::Line(p.name, p.code, xyz[0], xyz[1], xyz[2]);
  }
  dir.Write("job.txt", job);
}

TEST_F(CliTransformProj, CctRunsTheShownPipelineToWhatApplyGives) {
  WriteSevenParameterFiles(dir_);
  // The job points were made with seven parameters, so models 4 and 6 fit them less closely. That
  // does not matter: the pipeline is compared with apply, not with the job. The last case leaves
  // out --convention to cover the default.
  const std::vector<std::vector<std::string>> fits = {
      {"--model", "4", "--height", "shift"},
      {"--model", "6", "--height", "plane"},
      {"--model", "7", "--from", "EPSG:2435", "--to", "EPSG:4547", "--convention", "coordinate_frame"},
      {"--model", "7", "--from", "EPSG:2435", "--to", "EPSG:4547"},
  };
  const PointSet site = ReadOrtiqPointSet(test::SourceText());
  dir_.Write("site.xyz", ProjInput(site, false));
  for (const std::vector<std::string>& options : fits) {
    // The model number alone would not tell the two seven-parameter cases apart; the last option
    // does, as in "7 coordinate_frame" and "7 EPSG:4547".
    SCOPED_TRACE(options[1] + " " + options.back());
    // p.txt is written anew in each round, so show and apply below read the parameters of this
    // round's fit.
    std::vector<std::string> args = {"transform", "fit", File("site.txt"), File("job.txt"), "-o", File("p.txt")};
    args.insert(args.end(), options.begin(), options.end());
    ProgramRun fit = RunProgram(PQV120_CLI, args);
    ASSERT_EQ(fit.exit_code, 0) << fit.err;
    ProgramRun pipeline = RunProgram(PQV120_CLI, {"transform", "show", "--pipeline", File("p.txt")});
    ASSERT_EQ(pipeline.exit_code, 0) << pipeline.err;
    std::vector<std::string> cct_args = {"-d", "6"};
    std::istringstream steps(pipeline.out);
    // cct takes each step as an argument of its own and no shell splits the text here, so
    // "+proj=pipeline +step" has to become two entries.
    for (std::string step; steps >> step;) cct_args.push_back(step);
    ProgramRun cct = RunProgram(Tool("cct"), cct_args, File("site.xyz"));
    ASSERT_EQ(cct.exit_code, 0) << cct.err;
    const std::vector<std::vector<double>> by_proj = Numbers(cct.out);

    // apply writes millimetres; PROJ's six decimals agree with them to half of one.
    ProgramRun apply = RunProgram(PQV120_CLI, {"transform", "apply", File("p.txt"), File("site.txt")});
    ASSERT_EQ(apply.exit_code, 0) << apply.err;
    const PointSet applied = ReadOrtiqPointSet(apply.out);
    // An ASSERT, because the loop below indexes both lists with the same i.
    ASSERT_EQ(by_proj.size(), applied.points.size()) << cct.out;
    for (size_t i = 0; i < by_proj.size(); ++i) {
      // At least three and not exactly three: cct prints a time column after the coordinates.
      ASSERT_GE(by_proj[i].size(), 3u);
      EXPECT_NEAR(by_proj[i][0], applied.points[i].east, 0.0005) << i;
      EXPECT_NEAR(by_proj[i][1], applied.points[i].north, 0.0005) << i;
      EXPECT_NEAR(by_proj[i][2], *applied.points[i].height, 0.0005) << i;
    }
  }
}

TEST_F(CliTransformProj, ChangesZonesAsCs2csDoes) {
  dir_.Write("site.txt", test::SourceText());
  const PointSet site = ReadOrtiqPointSet(test::SourceText());
  // EPSG's CGCS2000 grids put north first, as cs2cs takes and gives them.
  dir_.Write("site.nez", ProjInput(site, true));
  // Both systems of a pair share one datum, so only the projection changes and no fitted
  // parameters are needed.
  const std::pair<const char*, const char*> changes[] = {
      {"EPSG:4547", "EPSG:4548"},  // 3-degree CM 114E to CM 117E
      {"EPSG:4547", "EPSG:4498"},  // to the 6-degree zone 20 (CM 117E)
      {"EPSG:2435", "EPSG:2436"},  // Beijing 1954, 3-degree CM 114E to CM 117E
  };
  for (const auto& [from, to] : changes) {
    SCOPED_TRACE(std::string(from) + " " + to);
    ProgramRun cs2cs = RunProgram(Tool("cs2cs"), {"-d", "6", from, to}, File("site.nez"));
    ASSERT_EQ(cs2cs.exit_code, 0) << cs2cs.err;
    const std::vector<std::vector<double>> by_proj = Numbers(cs2cs.out);
    ProgramRun apply = RunProgram(PQV120_CLI, {"transform", "apply", "--from", from, "--to", to, File("site.txt")});
    ASSERT_EQ(apply.exit_code, 0) << apply.err;
    const PointSet applied = ReadOrtiqPointSet(apply.out);
    ASSERT_EQ(by_proj.size(), applied.points.size()) << cs2cs.out;
    for (size_t i = 0; i < by_proj.size(); ++i) {
      // cs2cs gives north in the first column, so the indices are crossed compared with the cct
      // test.
      EXPECT_NEAR(by_proj[i][0], applied.points[i].north, 0.0005) << i;
      EXPECT_NEAR(by_proj[i][1], applied.points[i].east, 0.0005) << i;
      // Compared exactly: a change of zone moves a point in the plane and has to leave its height
      // alone.
      EXPECT_EQ(*applied.points[i].height, *site.points[i].height) << i;
      EXPECT_EQ(applied.points[i].name, site.points[i].name);
    }
  }
}

}  // namespace
}  // namespace pqv
