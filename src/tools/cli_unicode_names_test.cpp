// pqv120-cli with Chinese file names on its command line, as a surveyor on a
// Chinese system names the files: they are read and written under their own
// names, and the messages name them as given. On Windows the test starts the
// tool with a UTF-16 command line (CreateProcessW), as Explorer and the console do.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "archive/archive_entry.h"
#include "archive/archive_store.h"
#include "core/testing/child_process.h"
#include "core/testing/temp_folder.h"
#include "core/utf8_path.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;

// In UTF-8, as the source file spells them.
const std::string kFolder = "测量 数据";
// Serves twice: as the name of the input file, and as the one name without the 点位_ prefix that the
// export test allows in the folder.
const std::string kInput = "导线.txt";
// Two points with CR LF line ends; the second leaves its second field empty. The archive test
// compares an exported file with these very bytes.
const std::string kLines = "K1,TREE,500000.000,3500000.000,10.000\r\nK2,,500010.000,3500020.000,11.000\r\n";

struct CliRun {
  int exit_code = -1;
  std::string out, err;
};

// Gives the tool up to 20 s to end, then collects its exit code and both streams. The env entries
// have the form NAME=value.
CliRun RunCli(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  test::ChildProcess cli(PQV120_CLI, args, env);
  CliRun run;
  run.exit_code = cli.Finish(20s);
  run.out = cli.Out();
  run.err = cli.Err();
  return run;
}

// Binary mode keeps CR LF as it stands on Windows too, so contents can be compared byte for byte.
// A file that does not open comes back as an empty string.
std::string ReadFile(const std::string& utf8_path) {
  std::ifstream file(PathOfUtf8(utf8_path), std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The stream is a temporary: it is flushed and closed at the end of the statement, so the file is
// complete before a tool is started on it.
void WriteFile(const std::string& utf8_path, const std::string& bytes) {
  std::ofstream(PathOfUtf8(utf8_path), std::ios::binary) << bytes;
}

// The names in a folder, in UTF-8.
std::set<std::string> NamesIn(const std::string& utf8_folder) {
  std::set<std::string> names;
  // With the error code, a folder that cannot be opened gives an empty set instead of an
  // exception.
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(PathOfUtf8(utf8_folder), ignored)) {
    names.insert(Utf8OfPath(entry.path().filename()));
  }
  return names;
}

// googletest builds a new fixture for each test, so files that one test writes are not seen by the
// next.
class CliUnicodeNames : public testing::Test {
 protected:
  void SetUp() override {
    // The same points under a plain name, to compare with.
    dir_.Write("plain/site.txt", kLines);
    // The folder has to exist first, since opening an ofstream creates the file but no folder
    // above it.
    std::filesystem::create_directories(PathOfUtf8(Chinese("")));
    WriteFile(Chinese(kInput), kLines);
  }
  // The slash operator binds tighter than +, so dir_ / kFolder is joined first and the rest is
  // appended as text. The folder name holds a space, so the path must also reach the tool as a
  // single argument.
  std::string Chinese(const std::string& name) const { return dir_ / kFolder + "/" + name; }
  std::string Plain(const std::string& name) const { return dir_ / "plain/" + name; }

  test::TempFolder dir_;
};

TEST_F(CliUnicodeNames, ConvertReadsTheFileOfAChineseName) {
  // The plain name sets the yardstick; without a good run there is nothing to compare with, hence
  // ASSERT here and EXPECT below.
  const CliRun plain = RunCli({"convert", "pqv900", Plain("site.txt")});
  ASSERT_EQ(plain.exit_code, 0) << plain.err;
  const CliRun chinese = RunCli({"convert", "pqv900", Chinese(kInput)});
  EXPECT_EQ(chinese.exit_code, 0) << chinese.err;
  EXPECT_EQ(chinese.out, plain.out);
  // The two paths differ, so this also fails if a successful convert quotes its input path on
  // standard error.
  EXPECT_EQ(chinese.err, plain.err);

  const std::string example = PQV120_EXAMPLES "/tqx100-coordinates.download.txt";
  WriteFile(Chinese("全站仪.txt"), ReadFile(example));
  const CliRun tqx100 = RunCli({"convert", "tqx100", Chinese("全站仪.txt")});
  EXPECT_EQ(tqx100.exit_code, 0) << tqx100.err;
  // Without this, two runs that both print nothing would pass the comparison below.
  EXPECT_FALSE(tqx100.out.empty());
  EXPECT_EQ(tqx100.out, RunCli({"convert", "tqx100", example}).out);
}

// Every format, also those GDAL writes through SQLite (GeoPackage).
TEST_F(CliUnicodeNames, ExportWritesUnderTheChineseNameAndImportReadsItBack) {
  struct Case {
    std::string format, extension;
    bool same_bytes;  // the file holds neither a coordinate system nor the time it was written
  } cases[] = {{"dxf", ".dxf", true},      {"csv", ".csv", true},   {"geojson", ".geojson", false},
               {"kml", ".kml", false},     {"gpkg", ".gpkg", false}, {"shp", ".shp", false},
               {"dat", ".dat", true},      {"landxml", ".xml", false}};
  for (const Case& c : cases) {
    const std::string out_name = "点位_" + c.format + c.extension;
    const CliRun plain = RunCli({"export", c.format, Plain("site.txt"), "-o", Plain("site" + c.extension),
                                 "--crs", "EPSG:4547"});
    ASSERT_EQ(plain.exit_code, 0) << c.format << ": " << plain.err;
    const CliRun chinese = RunCli({"export", c.format, Chinese(kInput), "-o", Chinese(out_name),
                                   "--crs", "EPSG:4547"});
    EXPECT_EQ(chinese.exit_code, 0) << c.format << ": " << chinese.err;
    EXPECT_NE(chinese.err.find(out_name), std::string::npos) << c.format << ": " << chinese.err;
    // The file itself, its siblings under the same name, and nothing under another.
    for (const std::string& name : NamesIn(dir_ / kFolder)) {
      const bool input = name == kInput;
      const bool written = name.rfind("点位_", 0) == 0;
      EXPECT_TRUE(input || written) << c.format << ": " << name;
    }
    if (c.same_bytes) {
      EXPECT_EQ(ReadFile(Chinese(out_name)), ReadFile(Plain("site" + c.extension))) << c.format;
    }

    const CliRun plain_back = RunCli({"import", Plain("site" + c.extension)});
    const CliRun chinese_back = RunCli({"import", Chinese(out_name)});
    EXPECT_EQ(chinese_back.exit_code, plain_back.exit_code) << c.format << ": " << chinese_back.err;
    EXPECT_EQ(chinese_back.out, plain_back.out) << c.format;
  }
}

TEST_F(CliUnicodeNames, MessagesNameWhatWasGivenInUtf8) {
  struct Case {
    std::vector<std::string> args;
    // Text that standard error must contain. For the file only its last component is asked for;
    // the other two include the quotes around the word.
    std::string named;
  } cases[] = {
      {{"convert", "tqx100", Chinese("缺失.txt")}, "缺失.txt"},
      {{"convert", "导线"}, "'导线'"},
      {{"坐标"}, "'坐标'"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCli(c.args);
    EXPECT_NE(run.exit_code, 0) << c.named;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
  }
}

TEST_F(CliUnicodeNames, AnArchiveNoteIsKeptInUtf8AndAnArchivedTransferExportsUnderAChineseName) {
  // An archive of the test's own, in the place each platform's tool looks,
  // made by a command that writes it (there is no transfer 1 to note yet).
  const std::vector<std::string> env = {"XDG_DATA_HOME=" + (dir_ / "data"), "LOCALAPPDATA=" + (dir_ / "data")};
  ASSERT_EQ(RunCli({"archive", "note", "1", "x"}, env).exit_code, 1);
  std::string archive_path;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(PathOfUtf8(dir_ / "data"))) {
    if (entry.path().filename() == "archive.sqlite") archive_path = Utf8OfPath(entry.path());
  }
  ASSERT_FALSE(archive_path.empty());
  std::int64_t id = 0;
  {
    std::string moved_to, error;
    auto store = archive::ArchiveStore::Open(archive_path, &moved_to, &error);
    ASSERT_TRUE(store) << error;
    archive::TransferFacts facts;
    facts.kind = archive::kKindDownload;
    facts.started_ms = archive::NowMs();
    facts.mode = 3;
    facts.port = "COM1";
    id = store->Begin(facts, &error);
    ASSERT_NE(id, 0) << error;
    ASSERT_TRUE(store->Close(id, "完成", archive::NowMs(), &error, kLines)) << error;
  }
  const std::string number = std::to_string(id);
  const std::string note = "导线测量 第3站";

  EXPECT_EQ(RunCli({"archive", "note", number, note}, env).exit_code, 0);
  const CliRun found = RunCli({"archive", "list", "--search", "第3站"}, env);
  EXPECT_EQ(found.exit_code, 0) << found.err;
  EXPECT_NE(found.out.find(note), std::string::npos) << found.out;
  {
    std::string moved_to, error;
    auto store = archive::ArchiveStore::Open(archive_path, &moved_to, &error);
    ASSERT_TRUE(store) << error;
    auto entry = store->Get(id, &error);
    ASSERT_TRUE(entry) << error;
    EXPECT_EQ(entry->note, note);  // as the desktop program keeps its notes
  }

  const CliRun exported = RunCli({"archive", "export", number, "-o", Chinese("存档.txt")}, env);
  EXPECT_EQ(exported.exit_code, 0) << exported.err;
  EXPECT_EQ(ReadFile(Chinese("存档.txt")), kLines);
}

}  // namespace
}  // namespace pqv
