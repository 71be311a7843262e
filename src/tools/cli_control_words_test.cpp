// The code table's control words after a code (B, E, C), through every way a
// survey comes in, as a user runs it: an ORTIQ text, a PQV900 download, a CSV
// and a dat file imported, each listed by points --codes and drawn by export
// dxf --codes, and back from every export; the uploads and the conversion
// read the code alone, as before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/testing/program_run.h"
#include "core/testing/temp_folder.h"
#include "linework/testing/gbk_text.h"

namespace pqv {
namespace {

using test::Gbk;
using test::ProgramRun;

ProgramRun RunCli(const std::vector<std::string>& args) { return test::RunProgram(PQV120_CLI, args); }

// The README's example: nine points of walls (围墙, a line code of the default
// table), a metre high: C closes the first three, E ends the next line at W5,
// B starts a new one at W8.
struct Wall {
  const char* name;
  const char* code;
  const char* east;
  const char* north;
};
const Wall kWalls[] = {{"W1", "围墙", "0", "0"},    {"W2", "围墙", "10", "0"},   {"W3", "围墙 C", "10", "10"},
                       {"W4", "围墙", "20", "0"},   {"W5", "围墙 E", "30", "0"}, {"W6", "围墙", "40", "0"},
                       {"W7", "围墙", "50", "0"},   {"W8", "围墙 B", "60", "0"}, {"W9", "围墙", "70", "0"}};

// The walls as lines of name, code, east, north (or east and north swapped
// about the code as a PQV900 line has them), each code as keep makes it.
std::string Lines(bool pqv900, std::string (*keep)(const std::string& code), const char* end) {
  std::string text;
  for (const Wall& wall : kWalls) {
    const std::string code = keep(wall.code);
    text += pqv900 ? std::string(wall.name) + "," + wall.east + "," + wall.north + ",1," + code
                   : std::string(wall.name) + "," + code + "," + wall.east + "," + wall.north + ",1";
    text += end;
  }
  return text;
}
std::string AsWritten(const std::string& code) { return code; }
std::string WithoutWords(const std::string& code) { return code.substr(0, code.find(' ')); }

constexpr char kWallLines[] =
    "lines of the codes: 4\n"
    "  围墙 (closed): 3 points: W1 W2 W3\n"
    "  围墙: 2 points: W4 W5\n"
    "  围墙: 2 points: W6 W7\n"
    "  围墙: 2 points: W8 W9\n"
    "\n";

// What ezdxf reads of the drawing's polylines, one a line.
std::string PolylinesOf(const std::string& drawing) {
  const ProgramRun read = test::RunProgram(
      "/usr/bin/python3", {std::string(PQV120_DXF_FIXTURES) + "/read_with_ezdxf.py", drawing});
  EXPECT_EQ(read.exit_code, 0) << read.err;
  const size_t first = read.out.find("\npolyline");
  return first == std::string::npos ? "" : read.out.substr(first + 1);
}

// The walls as each way in has them, the imports imported: the texts to read.
std::vector<std::string> WriteSurveys(const test::TempFolder& dir) {
  dir.Write("walls.txt", Gbk(Lines(false, AsWritten, "\r\n")));
  dir.Write("walls.pqv900.txt", Gbk(Lines(true, AsWritten, "\r\n")));
  dir.Write("walls.csv", "name,code,east,north,height\n" + Lines(false, AsWritten, "\n"));
  dir.Write("walls.dat", Gbk(Lines(false, AsWritten, "\r\n")));
  for (const char* imported : {"walls.csv", "walls.dat"}) {
    const ProgramRun run = RunCli({"import", dir / imported});
    EXPECT_EQ(run.exit_code, 0) << imported << ": " << run.err;
    // The control words stay after the code, one space before them.
    EXPECT_NE(run.out.find(Gbk("W3,围墙 C,10.000,10.000,1.000\r\n")), std::string::npos) << imported;
    EXPECT_EQ(run.err.find("not imported"), std::string::npos) << imported << ": " << run.err;
    dir.Write(std::string(imported) + ".txt", run.out);
  }
  return {dir / "walls.txt", dir / "walls.pqv900.txt", dir / "walls.csv.txt", dir / "walls.dat.txt"};
}

TEST(CliControlWords, EachComesThroughEveryWayASurveyComesIn) {
  test::TempFolder dir;
  for (const std::string& survey : WriteSurveys(dir)) {
    const ProgramRun points = RunCli({"points", survey, "--codes", "default"});
    EXPECT_EQ(points.exit_code, 0) << survey << ": " << points.err;
    EXPECT_NE(points.out.find(kWallLines), std::string::npos) << survey << ":\n" << points.out;
    const ProgramRun dxf = RunCli({"export", "dxf", survey, "--codes", "default", "-o", dir / "walls.dxf"});
    EXPECT_EQ(dxf.exit_code, 0) << survey << ": " << dxf.err;
    EXPECT_NE(dxf.err.find("9 points and 4 lines written"), std::string::npos) << survey << ": " << dxf.err;
  }
}

TEST(CliControlWords, EzdxfReadsTheirLinesBack) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "python3-ezdxf is not installed";
  }
  test::TempFolder dir;
  for (const std::string& survey : WriteSurveys(dir)) {
    const ProgramRun dxf = RunCli({"export", "dxf", survey, "--codes", "default", "-o", dir / "walls.dxf"});
    ASSERT_EQ(dxf.exit_code, 0) << survey << ": " << dxf.err;
    EXPECT_EQ(PolylinesOf(dir / "walls.dxf"),
              "polyline3d 居民地 6 closed 0.000,0.000,1.000 10.000,0.000,1.000 10.000,10.000,1.000\n"
              "polyline3d 居民地 6 open 20.000,0.000,1.000 30.000,0.000,1.000\n"
              "polyline3d 居民地 6 open 40.000,0.000,1.000 50.000,0.000,1.000\n"
              "polyline3d 居民地 6 open 60.000,0.000,1.000 70.000,0.000,1.000\n")
        << survey;
  }
}

// A survey exported and imported again keeps its lines: every format writes
// the control words with the code, and its import gives them back. A word
// that is no control word comes back joined to the code, and listed.
TEST(CliControlWords, ComeBackFromEveryExport) {
  test::TempFolder dir;
  dir.Write("walls.txt", Gbk(Lines(false, AsWritten, "\r\n") + "W10,围墙 左,80,0,1\r\n"));
  const struct {
    const char* format;
    const char* file;
    std::vector<std::string> options;  // of the export; a --crs the import's too
  } cases[] = {
      {"dxf", "walls.dxf", {}},
      {"dxf", "texts.dxf", {"--labels", "text"}},
      {"csv", "walls.csv", {}},
      {"csv", "spaced.csv", {"--delimiter", "space"}},
      {"gpkg", "walls.gpkg", {}},
      {"shp", "walls.shp", {}},
      {"geojson", "walls.geojson", {"--crs", "EPSG:4547"}},
      {"kml", "walls.kml", {"--crs", "EPSG:4547"}},
      {"dat", "walls.dat", {}},
      {"landxml", "walls.xml", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> exporting = {"export", c.format, dir / "walls.txt", "-o", dir / c.file};
    exporting.insert(exporting.end(), c.options.begin(), c.options.end());
    const ProgramRun exported = RunCli(exporting);
    ASSERT_EQ(exported.exit_code, 0) << c.file << ": " << exported.err;
    std::vector<std::string> importing = {"import", dir / c.file};
    if (!c.options.empty() && c.options[0] == "--crs") {
      importing.insert(importing.end(), c.options.begin(), c.options.end());
    }
    const ProgramRun imported = RunCli(importing);
    ASSERT_EQ(imported.exit_code, 0) << c.file << ": " << imported.err;
    EXPECT_NE(imported.out.find(Gbk("W3,围墙 C,10.000,10.000,1.000\r\n")), std::string::npos) << c.file;
    EXPECT_NE(imported.out.find(Gbk("W10,围墙-左,80.000,0.000,1.000\r\n")), std::string::npos) << c.file;
    EXPECT_NE(imported.err.find(": the code \"围墙 左\" becomes \"围墙-左\""), std::string::npos)
        << c.file << ": " << imported.err;
    EXPECT_EQ(imported.err.find("becomes", imported.err.find("becomes") + 1), std::string::npos)
        << c.file << ": " << imported.err;
    dir.Write("back.txt", imported.out);
    const ProgramRun points = RunCli({"points", dir / "back.txt", "--codes", "default"});
    EXPECT_EQ(points.exit_code, 0) << c.file << ": " << points.err;
    EXPECT_NE(points.out.find(kWallLines), std::string::npos) << c.file << ":\n" << points.out;
  }
}

// The words are the drawing's: the upload records and the conversion of the
// download are those of the codes without them, byte for byte.
TEST(CliControlWords, TheUploadsAndTheConversionTakeTheCodeAlone) {
  test::TempFolder dir;
  dir.Write("words.txt", Gbk(Lines(false, AsWritten, "\r\n")));
  dir.Write("plain.txt", Gbk(Lines(false, WithoutWords, "\r\n")));
  for (const char* kind : {"tqx100", "tqx250", "pqv900"}) {
    const ProgramRun words = RunCli({"records", kind, dir / "words.txt"});
    const ProgramRun plain = RunCli({"records", kind, dir / "plain.txt"});
    EXPECT_EQ(words.exit_code, 0) << kind << ": " << words.err;
    EXPECT_FALSE(plain.out.empty()) << kind;
    EXPECT_EQ(words.out, plain.out) << kind;
  }
  dir.Write("words.pqv900.txt", Gbk(Lines(true, AsWritten, "\r\n")));
  dir.Write("plain.pqv900.txt", Gbk(Lines(true, WithoutWords, "\r\n")));
  const ProgramRun words = RunCli({"convert", "pqv900", dir / "words.pqv900.txt"});
  const ProgramRun plain = RunCli({"convert", "pqv900", dir / "plain.pqv900.txt"});
  EXPECT_EQ(words.exit_code, 0) << words.err;
  EXPECT_NE(plain.out.find(Gbk("W3,围墙,10,10,1\r\n")), std::string::npos) << plain.out;
  EXPECT_EQ(words.out, plain.out);
}

}  // namespace
}  // namespace pqv
