// pqv120-cli download end to end: against pqv120-sim, and against the test
// playing the instrument.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "core/language_text.h"
#include "core/system_error_text.h"
#include "core/testing/child_process.h"
#include "core/testing/temp_folder.h"
#include "serial/pseudo_terminal.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;

using test::TempFolder;

// Runs the client as a child process and checks its exit status, its standard error and the bytes
// it saved. An environment variable such as PQV120_COM2 tells the client which terminal stands
// behind a port name. That terminal is either the link the simulator makes, or a PseudoTerminal
// the test writes to before the client starts, so that the bytes are already waiting. Tests that
// hang up or send a signal call WaitUntilTaken first, or the end could overtake the data. Names
// then shows whether a temporary entry stayed beside the output.
bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Everything in the folder, hidden or not, sorted.
std::vector<std::string> Names(const std::string& folder) {
  // The folder's iteration order is unspecified, so the names are sorted before tests compare them
  // or index into them.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Waits until the download has taken every byte the instrument sent: from
// then on only a time-out, a signal or the line can end it.
void WaitUntilTaken(const PseudoTerminal& instrument) {
  // A second descriptor on the terminal's slave side, used only to ask how much is unread; it
  // never reads, so it takes no byte from the client. O_NOCTTY keeps the terminal from becoming
  // the test's controlling terminal.
  int probe = open(instrument.SlavePath().c_str(), O_RDONLY | O_NOCTTY);
  ASSERT_GE(probe, 0);
  // Needs five empty looks in a row, 20 ms apart, so about 100 ms of quiet; one look with bytes
  // unread sets the count back to 0. The 500 tries bound the wait to about ten seconds. The
  // instrument must have written beforehand, since a queue that was never filled looks the same as
  // one that was emptied.
  for (int quiet = 0, tries = 0; quiet < 5 && tries < 500; ++tries) {
    int unread = 0;
    ioctl(probe, FIONREAD, &unread);
    quiet = unread == 0 ? quiet + 1 : 0;
    std::this_thread::sleep_for(20ms);
  }
  close(probe);
}

TEST(DownloadEndToEnd, ReceivesTheSimulatorsFileInEveryMode) {
  // CR LF lines, a NUL, the other modes' end bytes, and a last line without LF.
  const std::string stored = std::string("PT1,100.000\r\nNUL\0IN\r\n", 21);
  struct Case {
    std::string mode;
    std::string protocol;
    std::string extra;  // the other mode's end byte, data here
    std::string window;
  };
  // The hex escape and END are separate literals because E is a hex digit and would be read as
  // part of the escape. In mode 1 the expected text has one more LF after each line: the first 13
  // bytes, "PT1,100.000" with CR LF, are followed by an added LF, while the unfinished END gets
  // none.
  const Case cases[] = {
      {"1", "acknak", "\x03" "END", stored.substr(0, 13) + "\n" + stored.substr(13) + "\n\x03" "END"},
      {"1", "none", "\x03" "END", stored.substr(0, 13) + "\n" + stored.substr(13) + "\n\x03" "END"},
      {"2", "acknak", "\x04" "END", stored + "\x04" "END"},
      {"3", "none", "\x03" "END", stored + "\x03" "END"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + c.mode + " " + c.protocol);
    TempFolder dir;
    dir.Write("stored.txt", stored + c.extra);
    ChildProcess sim(PQV120_SIM, {"download", "--mode", c.mode, "--protocol", c.protocol, "--link",
                                  (dir / "com"), (dir / "stored.txt")});
    ASSERT_TRUE(sim.Started());
    // The client starts only after this line has come, because the port it opens is the link that
    // the simulator makes.
    const std::string device = sim.ReadLine(5s);
    ASSERT_FALSE(device.empty()) << sim.Err();

    ChildProcess cli(PQV120_CLI,
                     {"download", "--mode", c.mode, "--protocol", c.protocol, "--port", "COM2", "--baud", "9600",
                      "--timeout", "1", "-o", (dir / "received.txt")},
                     {"PQV120_COM2=" + (dir / "com")});
    EXPECT_EQ(cli.Finish(10s), 0) << cli.Err();
    EXPECT_EQ(dir.Read("received.txt"), c.window);
    // The prompt names which side presses Enter first: the total station in mode 1 with acknak,
    // the computer in the other three cases.
    EXPECT_NE(cli.Err().find(c.mode == "1" && c.protocol == "acknak" ? "请先在全站仪上回车,然后在微机上回车!"
                                                                       : "请先在微机上回车,然后在全站仪上回车!"),
              std::string::npos)
        << cli.Err();
    EXPECT_EQ(sim.Finish(5s), 0) << sim.Err();
    EXPECT_FALSE(Exists(dir / "com")) << "the simulator removes its link";
  }
}

TEST(DownloadEndToEnd, WritesWhatCameBeforeATimeOutToStandardOutput) {
  std::string reason;
  auto instrument = PseudoTerminal::Create(&reason);
  ASSERT_TRUE(instrument) << reason;
  // Sent before the client exists, so the bytes wait in the terminal; B has no line end and must
  // still come out.
  instrument->Write("A\r\nB");
  ChildProcess cli(PQV120_CLI, {"download", "--mode", "2", "--timeout", "1"},
                   {"PQV120_COM1=" + instrument->SlavePath()});
  // The time-out gives status 1 although the bytes received are still written out.
  EXPECT_EQ(cli.Finish(10s), 1);
  EXPECT_EQ(cli.Out(), "A\r\nB");
  EXPECT_NE(cli.Err().find("通讯超时"), std::string::npos) << cli.Err();
}

TEST(DownloadEndToEnd, CtrlCStopsTheDownloadAndKeepsWhatCame) {
  std::string reason;
  auto instrument = PseudoTerminal::Create(&reason);
  ASSERT_TRUE(instrument) << reason;
  instrument->Write("A\r\nB");
  ChildProcess cli(PQV120_CLI, {"download", "--mode", "3", "--timeout", "0"},
                   {"PQV120_COM1=" + instrument->SlavePath()});
  // Without a time-out, only Ctrl-C ends the download.
  WaitUntilTaken(*instrument);
  cli.Signal(SIGINT);
  // 128 + 2 = 130, the status a shell reports for a program ended by SIGINT.
  EXPECT_EQ(cli.Finish(10s), 128 + SIGINT);
  EXPECT_EQ(cli.Out(), "A\r\nB");
}

TEST(DownloadEndToEnd, SetUpFailureShowsTheReasonAndLeavesTheOutputAlone) {
  TempFolder dir;
  dir.Write("kept.txt", "earlier");
  ChildProcess cli(PQV120_CLI, {"download", "--mode", "3", "--port", "COM6", "-o", (dir / "kept.txt")},
                   {"PQV120_COM6=" + (dir / "no-such-port")});
  EXPECT_EQ(cli.Finish(10s), 1);
  // SystemErrorText follows the language chosen in this test process, not in the child, so English
  // is chosen just for this call and Chinese set right after it. Otherwise the choice would carry
  // over into later tests.
  ChooseLanguage(Language::kEnglish);  // the system's words as the tool says them
  const std::string system_text = SystemErrorText(ENOENT);
  ChooseLanguage(Language::kChinese);
  // Compares the whole of standard error, so an added or missing line fails too.
  EXPECT_EQ(cli.Err(), "无法创建通讯口!  [Enter]\n  COM6: the device is not there\n"
                           "The environment variable PQV120_COM6 names it; correct or clear the variable.\n"
                           "System message: " + (dir / "no-such-port") + ": " + system_text + "\n");
  EXPECT_EQ(dir.Read("kept.txt"), "earlier");

  // The same failure with an output that does not exist yet: the client must not create it.
  ChildProcess again(PQV120_CLI, {"download", "--mode", "3", "--port", "COM6", "-o", (dir / "new.txt")},
                     {"PQV120_COM6=" + (dir / "no-such-port")});
  EXPECT_EQ(again.Finish(10s), 1);
  EXPECT_FALSE(Exists(dir / "new.txt"));
}

TEST(DownloadEndToEnd, TakesTheDesktopProgramsStoredSettingsAsDefaults) {
  TempFolder dir;
  dir.Write("Orvantis/TotalStation.conf", "[General]\nport=6\n");
  ChildProcess stored(PQV120_CLI, {"download", "--mode", "2"}, {"XDG_CONFIG_HOME=" + dir.Path()});
  EXPECT_EQ(stored.Finish(10s), 1);
  // Finding the text at position 0 makes this a prefix test. Both runs exit with 1, so only the
  // opening message tells them apart.
  EXPECT_EQ(stored.Err().rfind("无法创建缓冲区!", 0), 0u) << stored.Err();  // no port index 6

  // The settings file still says port 6, but --port wins: the run gets as far as opening COM2 and
  // fails there, with the other message.
  ChildProcess overridden(PQV120_CLI, {"download", "--mode", "2", "--port", "COM2"},
                          {"XDG_CONFIG_HOME=" + dir.Path(), "PQV120_COM2=" + (dir / "no-such-port")});
  EXPECT_EQ(overridden.Finish(10s), 1);
  EXPECT_EQ(overridden.Err().rfind("无法创建通讯口!", 0), 0u) << overridden.Err();
}

TEST(DownloadEndToEnd, OutputThatCannotBeWrittenIsRefusedBeforeThePortOpens) {
  TempFolder dir;
  dir.MakeFolder("folder");
  dir.Link("to-folder", dir / "folder");
  dir.Link("to-nothing", dir / "missing.txt");
  dir.Link("to-device", "/dev/null");
  dir.Write("locked.txt", "kept");
  chmod((dir / "locked.txt").c_str(), 0444);
  struct Case {
    std::string out;
    // A link is refused by what it leads to, with its own wording, and a trailing slash counts as
    // a missing file name even where the folder exists.
    std::string why;
  } cases[] = {
      {dir / "no-such-folder/received.txt", "The folder to save into is not there."},
      {dir / "folder", "This is a folder, not a file."},
      {dir / "folder/", "There is no file name."},
      {dir / "to-folder", "This is a link to a folder, not a file."},
      {dir / "to-nothing", "This is a link to a file that does not exist."},
      {"/dev/null", "This is a device, not a file."},
      {dir / "to-device", "This is a link to a device, not a file."},
      {dir / "locked.txt", "The file is read-only."},
  };
  // Taken after the fixtures are made, so that the comparison after the loop shows any file that a
  // refused run left behind.
  const std::vector<std::string> before = Names(dir.Path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    // A port that cannot be opened would say so first, were it tried first.
    ChildProcess cli(PQV120_CLI, {"download", "--mode", "3", "--port", "COM6", "-o", c.out},
                     {"PQV120_COM6=" + (dir / "no-such-port")});
    EXPECT_EQ(cli.Finish(10s), 1);
    const std::string first_line = "pqv120-cli download: cannot write " + c.out + ": " + c.why + "\n";
    // The expected line includes its LF, so the reason must end there; further lines may follow.
    EXPECT_EQ(cli.Err().substr(0, first_line.size()), first_line) << cli.Err();
    EXPECT_EQ(cli.Err().find("通讯口"), std::string::npos) << cli.Err();
  }
  EXPECT_EQ(Names(dir.Path()), before);
  // The folder itself and the link to it were both given as outputs, and neither may have led to a
  // file inside.
  EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
  EXPECT_EQ(dir.Read("locked.txt"), "kept");
}

TEST(DownloadEndToEnd, ADownloadEndedPartWayReplacesTheFileWithWhatCame) {
  enum class End { kTimeOut, kLineDrops, kCtrlC };
  struct Case {
    const char* name;
    End end;
    int status;
    const char* message;
  } cases[] = {
      {"time-out", End::kTimeOut, 1, "通讯超时"},
      {"line drops", End::kLineDrops, 1, "通讯"},
      {"Ctrl-C", End::kCtrlC, 128 + SIGINT, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    // The explicit length of 18 keeps the NUL after the 17 letters and spaces; without it the
    // string would stop before the NUL.
    dir.Write("received.txt", std::string("an older download\0", 18));
    std::string reason;
    auto instrument = PseudoTerminal::Create(&reason);
    ASSERT_TRUE(instrument) << reason;
    instrument->Write(std::string("A\r\n\0B", 5));
    ChildProcess cli(PQV120_CLI,
                     {"download", "--mode", "3", "--timeout", c.end == End::kTimeOut ? "1" : "0", "-o",
                      dir / "received.txt"},
                     {"PQV120_COM1=" + instrument->SlavePath()});
    // The time-out case needs no wait, since the client ends by itself once the line is quiet. The
    // other two run without a time-out, and the test must end them only after all five bytes are
    // taken.
    if (c.end != End::kTimeOut) WaitUntilTaken(*instrument);
    if (c.end == End::kLineDrops) instrument->HangUp();
    if (c.end == End::kCtrlC) cli.Signal(SIGINT);
    EXPECT_EQ(cli.Finish(10s), c.status) << cli.Err();
    EXPECT_NE(cli.Err().find(c.message), std::string::npos) << cli.Err();
    // The older download is gone entirely, and both the NUL and the unfinished last line are kept.
    EXPECT_EQ(dir.Read("received.txt"), std::string("A\r\n\0B", 5));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"received.txt"}) << "nothing left beside it";
  }
}

TEST(DownloadEndToEnd, AFailedWriteStopsTheDownloadAndLeavesTheFileAsItWas) {
  TempFolder dir;
  dir.Write("received.txt", "an older download");
  std::string reason;
  auto instrument = PseudoTerminal::Create(&reason);
  ASSERT_TRUE(instrument) << reason;
  std::string lines;
  // Each line has 28 to 30 bytes, 5890 in all, which is well over the limit set below.
  for (int i = 0; i < 200; ++i) lines += "PT" + std::to_string(i) + ",100.000,200.000,10.000\r\n";
  instrument->Write(lines + "\x04");
  // Files larger than a few blocks cannot be written: the write fails, as on a full disk.
  ChildProcess cli("/bin/sh",
                   {"-c", "trap '' XFSZ; ulimit -f 2; exec \"$0\" \"$@\"", PQV120_CLI, "download", "--mode",
                    "3", "--timeout", "1", "-o", dir / "received.txt"},
                   {"PQV120_COM1=" + instrument->SlavePath()});
  EXPECT_EQ(cli.Finish(10s), 1);
  EXPECT_NE(cli.Err().find("pqv120-cli download: cannot write " + (dir / "received.txt") + ": The file is larger than the system allows."),
            std::string::npos)
      << cli.Err();
  EXPECT_EQ(dir.Read("received.txt"), "an older download");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"received.txt"});
}

TEST(DownloadEndToEnd, NothingReceivedLeavesTheFileAsItWas) {
  // The NUL and the bytes that are not UTF-8 would show if the file were read and written back as
  // text.
  const std::string old = std::string("PT1,1.000\r\n\0\xb5\xe3\r\n", 15);
  struct Case {
    const char* name;
    std::string sent;  // mode 3: the end byte ends it at once, else the time-out
    int status;
  } cases[] = {
      {"time-out", "", 1},
      {"end byte only", "\x04", 0},
  };
  for (const Case& c : cases) {
    // Without a file beforehand, the folder must stay empty: a run that receives nothing may not
    // create an empty output.
    for (bool there : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (there ? ", file there" : ", no file"));
      TempFolder dir;
      if (there) dir.Write("received.txt", old);
      std::string reason;
      auto instrument = PseudoTerminal::Create(&reason);
      ASSERT_TRUE(instrument) << reason;
      instrument->Write(c.sent);
      ChildProcess cli(PQV120_CLI, {"download", "--mode", "3", "--timeout", "1", "-o", dir / "received.txt"},
                       {"PQV120_COM1=" + instrument->SlavePath()});
      // The end byte alone is a complete download and gives 0, the time-out gives 1; the message
      // about the file is the same for both.
      EXPECT_EQ(cli.Finish(10s), c.status) << cli.Err();
      EXPECT_NE(cli.Err().find("nothing was received; " + (dir / "received.txt") + " is left as it was"),
                std::string::npos)
          << cli.Err();
      if (there) {
        EXPECT_EQ(dir.Read("received.txt"), old);
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"received.txt"});
      } else {
        EXPECT_TRUE(Names(dir.Path()).empty());
      }
    }
  }
}

TEST(DownloadEndToEnd, ReplacesTheFileALinkNamesAndKeepsItsPermissions) {
  TempFolder dir;
  dir.Write("stored.txt", "PT1,100.000\r\n");
  dir.Write("site/received.txt", "an older download");
  // 0640 differs from the 0644 that a new file gets under the common umask 022, so a replacement
  // that does not carry the permissions over is noticed.
  chmod((dir / "site/received.txt").c_str(), 0640);
  dir.Link("received.txt", dir / "site/received.txt");
  ChildProcess sim(PQV120_SIM, {"download", "--mode", "3", "--link", (dir / "com"), (dir / "stored.txt")});
  ASSERT_TRUE(sim.Started());
  ASSERT_FALSE(sim.ReadLine(5s).empty()) << sim.Err();
  ChildProcess cli(PQV120_CLI, {"download", "--mode", "3", "--port", "COM2", "--timeout", "1", "-o",
                                (dir / "received.txt")},
                   {"PQV120_COM2=" + (dir / "com")});
  EXPECT_EQ(cli.Finish(10s), 0) << cli.Err();
  EXPECT_EQ(sim.Finish(5s), 0) << sim.Err();
  // Renaming a new file onto the link's own path would turn the link into a regular file; the
  // replacement has to happen where the link leads.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "received.txt"));
  EXPECT_EQ(dir.Read("site/received.txt"), "PT1,100.000\r\n");
  struct stat info {};
  ASSERT_EQ(stat((dir / "site/received.txt").c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(Names(dir / "site"), std::vector<std::string>{"received.txt"});
}

TEST(DownloadEndToEnd, AKilledDownloadLeavesTheLinesReceivedBesideTheFile) {
  TempFolder dir;
  dir.Write("received.txt", "an older download");
  std::string reason;
  auto instrument = PseudoTerminal::Create(&reason);
  ASSERT_TRUE(instrument) << reason;
  instrument->Write("A\r\nB\r\nC");
  ChildProcess cli(PQV120_CLI, {"download", "--mode", "3", "--timeout", "0", "-o", dir / "received.txt"},
                   {"PQV120_COM1=" + instrument->SlavePath()});
  WaitUntilTaken(*instrument);
  // SIGKILL cannot be caught, so the client gets no chance to clean up or to put its file in
  // place.
  cli.Signal(SIGKILL);
  cli.Finish(10s);
  EXPECT_EQ(dir.Read("received.txt"), "an older download");
  std::vector<std::string> names = Names(dir.Path());
  ASSERT_EQ(names.size(), 2u);
  // The dot sorts before the letter r, so the hidden folder comes first and received.txt second.
  EXPECT_EQ(names[0].rfind(".received.txt.", 0), 0u) << names[0];
  // Every whole line; the one still coming was only in memory.
  EXPECT_EQ(dir.Read(names[0] + "/points.txt"), "A\r\nB\r\n");
}

TEST(DownloadEndToEnd, UsageErrorsExitWithTwo) {
  const std::vector<std::string> cases[] = {
      {"download"},
      {"download", "--mode", "4"},
      {"download", "--mode", "1", "--baud", "300"},
      {"download", "--mode", "1", "stray"},
      {"download", "--mode", "1", "-o"},
  };
  for (const auto& args : cases) {
    ChildProcess cli(PQV120_CLI, args);
    // Status 2 sets a wrong call apart from a download that failed, which gives 1.
    EXPECT_EQ(cli.Finish(10s), 2) << args.back();
    EXPECT_NE(cli.Err().find("Usage: pqv120-cli download"), std::string::npos);
    // The usage text goes to standard error, so that redirected output never holds it in place of
    // data.
    EXPECT_EQ(cli.Out(), "");
  }
}

}  // namespace
}  // namespace pqv
