// pqv120-cli transform, run as a user would run it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/testing/temp_folder.h"
#include "points/read_points.h"
#include "core/testing/program_run.h"
#include "transform/testing/transform_files.h"

namespace pqv {
namespace {

using test::ProgramRun;

// Runs the built program as a separate process and checks its exit code, its output and the files
// it leaves. Each test gets a folder of its own holding a site file and a job file with common
// points, one of them, K5, deliberately off in the job. The tests go through fitting, showing and
// applying with parameters stored by an earlier run, then a change of zone against a known value,
// and last a table of command lines that must be refused.
class CliTransform : public testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("site.txt", test::SourceText());
    dir_.Write("job.txt", test::TargetText());
  }
  ProgramRun Run(const std::vector<std::string>& args) { return test::RunProgram(PQV120_CLI, args); }
  std::string File(const std::string& name) { return dir_ / name; }
  test::TempFolder dir_;
};

TEST_F(CliTransform, FitsMarksTheBadPointAndFitsAgainWithoutIt) {
  ProgramRun fit = Run({"transform", "fit", File("site.txt"), File("job.txt"), "--height", "shift"});
  ASSERT_EQ(fit.exit_code, 0) << fit.err;
  // Six common points and one known only to the source make the seven site points that apply moves
  // in the next test.
  EXPECT_NE(fit.out.find("common points: 6 (1 only in SOURCE, 0 only in TARGET)"), std::string::npos) << fit.out;
  // The semicolon matters: several suspects would be joined by commas, so "K5;" right after the
  // label shows that K5 is the only one.
  EXPECT_NE(fit.out.find("suspect: K5;"), std::string::npos) << fit.out;

  ProgramRun again = Run({"transform", "fit", File("site.txt"), File("job.txt"), "--height", "shift",
                      "--without", "K5", "-o", File("params.txt")});
  ASSERT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(again.out.find("suspect:"), std::string::npos) << again.out;
  // Six common points less K5 leave five. The RMS is printed in millimetres, so "plane 0." means
  // below one millimetre.
  EXPECT_NE(again.out.find("RMS of the 5 points used: plane 0."), std::string::npos) << again.out;
  // The fitted rotation, 1.25 degrees, in degrees, minutes and seconds.
  EXPECT_NE(again.out.find("1°15'00.0"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find(" ppm)"), std::string::npos) << again.out;
  // K5 keeps its row in the table and is only labelled as not used.
  EXPECT_NE(again.out.find("left out"), std::string::npos) << again.out;
  // A Chinese point name has to come out as UTF-8, although names are held in CP936.
  EXPECT_NE(again.out.find("控制6"), std::string::npos) << again.out;

  ProgramRun show = Run({"transform", "show", File("params.txt")});
  ASSERT_EQ(show.exit_code, 0) << show.err;
  // No --model was given, so this also shows that the default is a plane model: seven parameters
  // would need coordinate systems.
  EXPECT_NE(show.out.find("+proj=pipeline +step +proj=affine"), std::string::npos) << show.out;
  // The height shift of 1.5 m, the same amount the next test finds added to each height.
  EXPECT_NE(show.out.find("+zoff=1.5"), std::string::npos) << show.out;
}

TEST_F(CliTransform, AppliesForwardAndBackKeepingNamesCodesAndOrder) {
  ASSERT_EQ(Run({"transform", "fit", File("site.txt"), File("job.txt"), "--height", "shift", "--without", "K5",
                 "-o", File("params.txt")})
                .exit_code,
            0);
  ProgramRun forward = Run({"transform", "apply", File("params.txt"), File("site.txt"), "-o", File("moved.txt")});
  ASSERT_EQ(forward.exit_code, 0) << forward.err;
  // All seven site points are moved, K5 and the one without a partner in the job included; the
  // fit's selection has no bearing on apply.
  EXPECT_NE(forward.err.find("7 points transformed"), std::string::npos) << forward.err;
  const PointSet site = ReadOrtiqPointSet(test::SourceText());
  const PointSet moved = ReadOrtiqPointSet(dir_.Read("moved.txt"));
  const PointSet job = ReadOrtiqPointSet(test::TargetText());
  ASSERT_EQ(moved.points.size(), site.points.size());
  // Comparing by index also proves that the order of the points is kept.
  for (size_t i = 0; i < site.points.size(); ++i) {
    EXPECT_EQ(moved.points[i].name, site.points[i].name);
    EXPECT_EQ(moved.points[i].code, site.points[i].code);
    EXPECT_EQ(moved.points[i].code_words, site.points[i].code_words);
    // The shift is a whole number of millimetres, so it survives the three decimals of the file
    // and the tolerance only has to absorb floating-point noise.
    EXPECT_NEAR(*moved.points[i].height, *site.points[i].height + 1.5, 1e-9);
  }
  // The control points land on the job's, within the lines' millimetre.
  EXPECT_NEAR(moved.points[0].east, job.points[0].east, 0.0015);
  EXPECT_NEAR(moved.points[0].north, job.points[0].north, 0.0015);

  // Without -o the points go to standard output, so they are read from back.out and not from a
  // file.
  ProgramRun back = Run({"transform", "apply", File("params.txt"), File("moved.txt"), "--inverse"});
  ASSERT_EQ(back.exit_code, 0) << back.err;
  const PointSet again = ReadOrtiqPointSet(back.out);
  ASSERT_EQ(again.points.size(), site.points.size());
  for (size_t i = 0; i < site.points.size(); ++i) {
    // The lines' three decimals, taken through twice.
    EXPECT_NEAR(again.points[i].east, site.points[i].east, 0.0011);
    EXPECT_NEAR(again.points[i].north, site.points[i].north, 0.0011);
  }
}

TEST_F(CliTransform, ChangesTheGaussKrugerZone) {
  // The value PROJ's cs2cs gives: echo 3378901.234 512345.678 | cs2cs EPSG:4547 EPSG:4548
  dir_.Write("one.txt", "K1,KZD E C,512345.678,3378901.234,40.1\r\n");
  ProgramRun run = Run({"transform", "apply", "--from", "EPSG:4547", "--to", "EPSG:4548", File("one.txt")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The point lies just east of the 114° meridian and so nearly three degrees west of 117°, which
  // puts its new east far below 500000. The whole line is compared: name and code unchanged, 40.1
  // written with three decimals.
  EXPECT_EQ(run.out, "K1,KZD E C,224381.789,3382404.367,40.100\r\n");
}

TEST_F(CliTransform, RefusesWhatItCannotDo) {
  dir_.Write("empty.txt", "no points here\r\n");
  dir_.Write("bad-params.txt", "model = 4\r\n");
  struct Case {
    std::vector<std::string> args;
    // 2 when the command line itself is wrong, 1 when the files or systems it names turn out not
    // to serve. "--model 5" fails in parsing and gives 2; "--without K9" parses, and only the fit
    // finds no such point, so it gives 1.
    int exit_code;
    const char* says;
  };
  const Case cases[] = {
      {{"transform"}, 2, "fit, show or apply is missing"},
      {{"transform", "turn"}, 2, "unknown command 'turn'"},
      {{"transform", "fit", File("site.txt")}, 2, "fit needs SOURCE and TARGET"},
      {{"transform", "fit", File("site.txt"), File("job.txt"), "--model", "5"}, 2, "is not 4, 6 or 7"},
      {{"transform", "fit", File("site.txt"), File("job.txt"), "--inverse"}, 2, "does not go with"},
      {{"transform", "fit", File("site.txt"), File("job.txt"), "--without", "K9"}, 1, "K9 is no common point"},
      {{"transform", "fit", File("site.txt"), File("job.txt"), "--model", "7"}, 1, "seven parameters need the coordinate system of the source"},
      {{"transform", "fit", File("site.txt"), File("empty.txt")}, 1, "empty.txt"},
      {{"transform", "show", File("bad-params.txt")}, 1, "no transformation parameter file"},
      {{"transform", "apply", "--from", "EPSG:4547", "--to", "EPSG:4490", File("site.txt")}, 1, "a system of degrees"},
      {{"transform", "apply", "--from", "EPSG:4547", "--to", "EPSG:999999", File("site.txt")}, 1, "PROJ does not know"},
      {{"transform", "apply", "--from", "EPSG:4547", File("site.txt")}, 2, "--from and --to go together"},
      // Beijing 1954 to CGCS2000: PROJ has no transformation, only a guess.
      {{"transform", "apply", "--from", "EPSG:2435", "--to", "EPSG:4547", File("site.txt")}, 1, "fit one on common points"},
  };
  for (const Case& c : cases) {
    ProgramRun run = Run(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args.back() << "\n" << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    // A refused run must leave standard output empty, so that a script reading it never takes a
    // message for points.
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

}  // namespace
}  // namespace pqv
