// What pqv120-cli's archive commands say and exit with when the archive was
// tampered with, cannot be read, sits on a read-only disk or is to be
// written where no file may be written.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "archive/archive.h"
#include "archive/archive_head.h"
#include "archive/archive_store.h"
#include "serial/pseudo_terminal.h"
#include "tools/testing/archive_runs.h"

namespace pqv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace test::archive_runs;
using test::ChildProcess;
using test::TempFolder;

// Each target is one the export must not replace or write through: folders, a path in a missing
// folder, a FIFO, a device, links and a write-protected file.
TEST(ArchiveCommands, ExportRefusesWhatIsNoFileToWriteExitsOneAndTouchesNothing) {
  TempFolder dir;
  auto instrument = PlayedInstrument();
  KeepDownloads(dir, *instrument, 1);
  dir.MakeFolder("folder");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  dir.Link("link-to-folder", dir / "folder");
  dir.Link("link-to-device", "/dev/null");
  dir.Link("dangling", dir / "gone");
  dir.Write("read-only.txt", "kept");
  chmod((dir / "read-only.txt").c_str(), 0444);
  for (const std::string& target :
       {dir / "folder", dir / "folder/", dir / "missing/out.txt", dir / "link-to-folder", dir / "fifo",
        std::string("/dev/null"), dir / "link-to-device", dir / "dangling", dir / "read-only.txt"}) {
    SCOPED_TRACE(target);
    ChildProcess cli = Cli(dir, {"archive", "export", "1", "-o", target});
    // Status 1, not 2: the arguments are well formed and only the writing fails.
    EXPECT_EQ(cli.Finish(10s), 1);
    EXPECT_NE(cli.Err().find("cannot write"), std::string::npos) << cli.Err();
  }
  // Nothing may be left behind: no file in the folder, no folder made for the missing path, and
  // the FIFO and the link not replaced by a plain file. The dangling link must not have its target
  // created either.
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
  EXPECT_FALSE(fs::exists(dir / "missing"));
  EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
  EXPECT_FALSE(fs::exists(dir / "gone"));
  EXPECT_EQ(dir.Read("read-only.txt"), "kept");
}

TEST(ArchiveCommands, VerifyExitsOneForEveryLossTheFileAloneHidesAndTwoWhenItCannotRead) {
  // meddle changes an archive of three transfers, status is the exit status that verify must then
  // give, and says lists the pieces of text it must print.
  struct Case {
    const char* what;
    std::function<void(const TempFolder& dir, const std::string& path)> meddle;
    int status;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {"nothing", [](const TempFolder&, const std::string&) {}, 0, {"3"}},
      {"the newest entry removed and the chain set back",
       [](const TempFolder&, const std::string& path) {
         // Sets the chain back to match the two entries left, so the file agrees with itself.
         // Verify can only know of the third from what is kept outside the file, which is why both
         // 2 and 3 must be named.
         Meddle(path,
                "DELETE FROM chunks WHERE transfer = 3; DELETE FROM transfers WHERE id = 3;"
                "UPDATE chain SET seals = 2, head = (SELECT chain_hash FROM transfers WHERE seal = 2)");
       },
       1, {"archive.sqlite", " 2 ", " 3 "}},
      {"the file emptied", [](const TempFolder&, const std::string& path) { fs::resize_file(path, 0); }, 1,
       {"archive.sqlite", " 0 ", " 3 "}},
      {"an older copy put back",
       [](const TempFolder& dir, const std::string& path) {
         // The copy was made after two of the three downloads. It is a sound archive in itself,
         // only out of date.
         fs::copy_file(dir / "older", path, fs::copy_options::overwrite_existing);
       },
       1, {"archive.sqlite", " 2 ", " 3 "}},
      {"garbage in its middle",
       [](const TempFolder&, const std::string& path) {
         // "r+b" changes the file in place without cutting it off. The first 4096 bytes, with the
         // SQLite header, stay intact, so the file still looks like a database; bytes 4196 to 7195
         // are overwritten.
         std::FILE* file = std::fopen(path.c_str(), "r+b");
         std::fseek(file, 4096 + 100, SEEK_SET);
         std::fputs(std::string(3000, '#').c_str(), file);
         std::fclose(file);
       },
       1, {Say(Language::kEnglish, archive::kNoticeMovedAside)}},
      {"a folder in its place",
       [](const TempFolder&, const std::string& path) {
         // A folder can be neither opened nor judged as an archive, so this is the case for status
         // 2.
         fs::remove(path);
         fs::create_directory(path);
       },
       2, {"archive.sqlite"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    auto instrument = PlayedInstrument();
    KeepDownloads(dir, *instrument, 2);
    // Between the two runs of downloads, so that the copy holds transfers 1 and 2 but not 3.
    fs::copy_file(ArchivePath(dir), dir / "older");
    KeepDownloads(dir, *instrument, 1);
    // Brings everything from the write-ahead log into the main file and empties the log. Otherwise
    // a change made to the main file alone could be hidden by pages still in the log.
    Meddle(ArchivePath(dir), "PRAGMA wal_checkpoint(TRUNCATE)");
    c.meddle(dir, ArchivePath(dir));
    ChildProcess verify = Cli(dir, {"archive", "verify"});
    EXPECT_EQ(verify.Finish(10s), c.status);
    // A sound result goes to standard output and the others to standard error, so both are
    // searched.
    const std::string said = verify.Out() + verify.Err();
    for (const std::string& part : c.says) EXPECT_NE(said.find(part), std::string::npos) << part << " in " << said;
  }
}

TEST(ArchiveCommands, ShowGivesTheSealAndVerifySealSaysWhetherItStands) {
  TempFolder dir;
  auto instrument = PlayedInstrument();
  KeepDownloads(dir, *instrument, 3);
  ChildProcess show = Cli(dir, {"archive", "show", "2"});
  ASSERT_EQ(show.Finish(10s), 0) << show.Err();
  const std::size_t at = show.Out().find("seal: ");
  ASSERT_NE(at, std::string::npos) << show.Out();
  // Skips the six characters of "seal: " and takes the short form of the seal, as a user would
  // copy it from the output.
  const std::string seal = show.Out().substr(at + 6, archive::kShortSealLength);

  ChildProcess stands = Cli(dir, {"archive", "verify", "--seal", seal});
  EXPECT_EQ(stands.Finish(10s), 0) << stands.Err();
  // Well formed but not in the archive: status 1. The call below lacks the value, which is a usage
  // error: status 2.
  ChildProcess unknown = Cli(dir, {"archive", "verify", "--seal", "0123456789ab"});
  EXPECT_EQ(unknown.Finish(10s), 1);
  ChildProcess bad = Cli(dir, {"archive", "verify", "--seal"});
  EXPECT_EQ(bad.Finish(10s), 2);

  // Changes transfer 1, while the seal belongs to transfer 2. The seal must fail all the same,
  // because it covers every entry before it.
  Meddle(ArchivePath(dir), "UPDATE transfers SET port = 'COM9' WHERE id = 1");
  ChildProcess broken = Cli(dir, {"archive", "verify", "--seal", seal});
  EXPECT_EQ(broken.Finish(10s), 1);
}

// What pqv120-cli writes to standard output when that is a terminal.
std::string OnATerminal(const TempFolder& dir, const std::vector<std::string>& args) {
  std::string reason;
  auto terminal = PseudoTerminal::Create(&reason);
  EXPECT_TRUE(terminal) << reason;
  // EXPECT_TRUE does not end the function, and ASSERT_TRUE cannot be used in one that returns a
  // value.
  if (!terminal) return "";
  // The program's own path comes first, as argv[0].
  std::vector<std::string> strings = {PQV120_CLI};
  strings.insert(strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into strings, which must not change or go away before posix_spawn. The
  // environment below is built in the same way, and both arrays end with a null pointer.
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = Environment(dir, {test::kToolLocale});
  std::vector<char*> envp;
  for (std::string& s : environment) envp.push_back(s.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only standard output becomes the terminal; the child inherits the other descriptors. O_NOCTTY
  // keeps it from becoming the controlling terminal.
  posix_spawn_file_actions_addopen(&actions, 1, terminal->SlavePath().c_str(), O_WRONLY | O_NOCTTY, 0);
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, PQV120_CLI, &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // The child is waited for before anything is read, so its output has to fit into the terminal's
  // buffer, as the short lists of these tests do.
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return terminal->Read(1 << 16, 500ms);
}

TEST(ArchiveCommands, ControlBytesFromOutsideReachATerminalAsEscapesAndAPipeAsTheyAre) {
  TempFolder dir;
  auto instrument = PlayedInstrument();
  KeepDownloads(dir, *instrument, 1);
  // A note that would turn a terminal's text red and change its window title if its bytes got
  // there unchanged.
  const std::string note = "c\x1b[31mRED\x1b]0;title\x07";
  ChildProcess noted = Cli(dir, {"archive", "note", "1", note});
  ASSERT_EQ(noted.Finish(10s), 0) << noted.Err();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"archive", "list"}, std::vector<std::string>{"archive", "show", "1"}}) {
    SCOPED_TRACE(args.back());
    const std::string shown = OnATerminal(dir, args);
    // On a terminal the escape byte must appear as the four characters \x1b, and no real one may
    // be left.
    EXPECT_NE(shown.find("c\\x1b[31mRED\\x1b]0;title\\x07"), std::string::npos) << shown;
    EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
    ChildProcess piped = Cli(dir, args);
    EXPECT_EQ(piped.Finish(10s), 0);
    EXPECT_NE(piped.Out().find(note), std::string::npos) << "a pipe gets the bytes";
  }
  // A name and a code of an imported text, as points lists them (in
  // pictures of the control characters, points' own way).
  dir.Write("points.txt", "P1\x1b[2J,1000.000,2000.000,30.000,KZ\x1b]0;t\x07\r\n");
  // Only the outcome is checked here: the name is still readable and neither control byte gets
  // through.
  const std::string shown = OnATerminal(dir, {"points", dir / "points.txt"});
  EXPECT_NE(shown.find("P1"), std::string::npos) << shown;
  EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
  EXPECT_EQ(shown.find('\x07'), std::string::npos) << shown;
}

TEST(ArchiveCommands, ACopyElsewhereIsReadAsTheOriginal) {
  TempFolder dir, copy;
  auto instrument = PlayedInstrument();
  KeepDownloads(dir, *instrument, 2);
  // Only the main file is copied below, so both transfers have to be in it and not in the
  // write-ahead log.
  Meddle(ArchivePath(dir), "PRAGMA wal_checkpoint(TRUNCATE)");
  copy.MakeFolder("data/pqv120");
  fs::copy_file(ArchivePath(dir), ArchivePath(copy));
  // Without write permission too, the copy has to be readable.
  chmod(ArchivePath(copy).c_str(), 0444);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"archive", "list"},
                                               std::vector<std::string>{"archive", "show", "2"},
                                               std::vector<std::string>{"archive", "verify"}}) {
    SCOPED_TRACE(args[1]);
    ChildProcess read = Cli(copy, args);
    EXPECT_EQ(read.Finish(10s), 0) << read.Err();
  }
  EXPECT_EQ(Exported(copy, 2), Exported(dir, 2));
  // Commands that only read must leave no files of their own beside the archive.
  EXPECT_FALSE(fs::exists(ArchivePath(copy) + ".head")) << "reading keeps no head";
  EXPECT_FALSE(fs::exists(ArchivePath(copy) + ".reserve"));
}

// Root mounts a small file system for the archive and makes it read-only;
// elsewhere the test is passed over.
class ReadOnlyArchive : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.MakeFolder("data/pqv120");
    // The mount is tried only as root. The folder is made before it, as a mount needs an existing
    // place.
    if (geteuid() != 0 || mount("tmpfs", Folder().c_str(), "tmpfs", 0, "size=1m") != 0) {
      GTEST_SKIP() << "no file system of its own to make read-only";
    }
    // Set only after a successful mount: TearDown also runs after a skip and must not unmount what
    // was never mounted.
    mounted_ = true;
  }
  void TearDown() override {
    // MNT_DETACH takes the mount out of the folder tree even if something still uses it, so that
    // dir_ can be removed afterwards.
    if (mounted_) umount2(Folder().c_str(), MNT_DETACH);
  }
  std::string Folder() const { return dir_ / "data/pqv120"; }
  bool MakeReadOnly() {
    // Remounting changes the flags of the same file system, so the archive written before stays in
    // it.
    return mount("tmpfs", Folder().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m") == 0;
  }

  TempFolder dir_;
  bool mounted_ = false;
};

TEST_F(ReadOnlyArchive, ListShowExportAndVerifyReadIt) {
  auto instrument = PlayedInstrument();
  KeepDownloads(dir_, *instrument, 2);
  // A download killed part-way leaves its WAL and shared-memory index behind.
  auto killed = StartDownload(dir_, *instrument, {"--timeout", "0"});
  instrument->Write("KILLED,1.000\r\n");
  WaitUntilTaken(*instrument);
  // Leaves the program time to store what it has taken from the line before it is killed.
  std::this_thread::sleep_for(500ms);
  // SIGKILL cannot be caught, so the program gets no chance to close the transfer or the database.
  killed->Signal(SIGKILL);
  killed->Finish(10s);
  ASSERT_TRUE(MakeReadOnly());

  ChildProcess list = Cli(dir_, {"archive", "list"});
  EXPECT_EQ(list.Finish(10s), 0) << list.Err();
  EXPECT_EQ(list.Out().find("unable"), std::string::npos);
  // The numbers as List prints them: right-aligned to six places, with two spaces after. Transfer
  // 3 is the killed one.
  for (const char* number : {"     1  ", "     2  ", "     3  "}) EXPECT_NE(list.Out().find(number), std::string::npos) << list.Out();
  ChildProcess show = Cli(dir_, {"archive", "show", "3"});
  EXPECT_EQ(show.Finish(10s), 0) << show.Err();
  EXPECT_NE(show.Out().find(archive::kFactInterrupted.english), std::string::npos) << show.Out();
  // The bytes received before the kill must be there, although the transfer was never closed.
  EXPECT_EQ(Exported(dir_, 3), "KILLED,1.000\r\n");
  ChildProcess verify = Cli(dir_, {"archive", "verify"});
  // An interrupted transfer is no damage: verify still gives 0.
  EXPECT_EQ(verify.Finish(10s), 0) << verify.Err();
}

TEST_F(ReadOnlyArchive, WithoutItsSharedMemoryIndexTheFileIsStillRead) {
  auto instrument = PlayedInstrument();
  KeepDownloads(dir_, *instrument, 2);
  // The two files may be gone already, since SQLite removes them when the last connection closes;
  // that is no error here.
  std::error_code ignored;
  fs::remove(ArchivePath(dir_) + "-shm", ignored);
  fs::remove(ArchivePath(dir_) + "-wal", ignored);
  // After this SQLite can no longer create the missing index, so the archive has to be read
  // without one.
  ASSERT_TRUE(MakeReadOnly());
  ChildProcess list = Cli(dir_, {"archive", "list"});
  EXPECT_EQ(list.Finish(10s), 0) << list.Err();
  EXPECT_NE(list.Out().find("     2  "), std::string::npos) << list.Out();
  EXPECT_EQ(Exported(dir_, 1), "PT0,1.000,2.000,3.000\r\n");
  ChildProcess verify = Cli(dir_, {"archive", "verify"});
  EXPECT_EQ(verify.Finish(10s), 0) << verify.Err();
}

}  // namespace
}  // namespace pqv
