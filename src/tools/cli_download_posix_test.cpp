// pqv120-cli download end to end: against pqv120-sim, and against the test
// playing the instrument.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/system_error_text.h"
#include "core/testing/temp_folder.h"
#include "serial/pseudo_terminal.h"
#include "tools/testing/child_process.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;

using test::TempFolder;

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

TEST(DownloadEndToEnd, ReceivesTheSimulatorsFileInEveryMode) {
  // CR LF lines, a NUL, the other modes' end bytes, and a last line without LF.
  const std::string stored = std::string("PT1,100.000\r\nNUL\0IN\r\n", 21);
  struct Case {
    std::string mode;
    std::string protocol;
    std::string extra;  // the other mode's end byte, data here
    std::string window;
  };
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
    const std::string device = sim.ReadLine(5s);
    ASSERT_FALSE(device.empty()) << sim.Err();

    ChildProcess cli(PQV120_CLI,
                     {"download", "--mode", c.mode, "--protocol", c.protocol, "--port", "COM2", "--baud", "9600",
                      "--timeout", "1", "-o", (dir / "received.txt")},
                     {"PQV120_COM2=" + (dir / "com")});
    EXPECT_EQ(cli.Finish(10s), 0) << cli.Err();
    EXPECT_EQ(dir.Read("received.txt"), c.window);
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
  instrument->Write("A\r\nB");
  ChildProcess cli(PQV120_CLI, {"download", "--mode", "2", "--timeout", "1"},
                   {"PQV120_COM1=" + instrument->SlavePath()});
  EXPECT_EQ(cli.Finish(10s), 1);
  EXPECT_EQ(cli.Out(), "A\r\nB");
  EXPECT_NE(cli.Err().find("通讯超时"), std::string::npos) << cli.Err();
}

TEST(DownloadEndToEnd, CtrlCStopsTheDownloadAndKeepsWhatCame) {
  std::string reason;
  auto instrument = PseudoTerminal::Create(&reason);
  ASSERT_TRUE(instrument) << reason;
  int probe = open(instrument->SlavePath().c_str(), O_RDONLY | O_NOCTTY);
  ASSERT_GE(probe, 0);
  instrument->Write("A\r\nB");
  ChildProcess cli(PQV120_CLI, {"download", "--mode", "3", "--timeout", "0"},
                   {"PQV120_COM1=" + instrument->SlavePath()});
  // Once the download has taken every byte, only Ctrl-C can end it.
  for (int quiet = 0, tries = 0; quiet < 5 && tries < 500; ++tries) {
    int unread = 0;
    ioctl(probe, FIONREAD, &unread);
    quiet = unread == 0 ? quiet + 1 : 0;
    std::this_thread::sleep_for(20ms);
  }
  cli.Signal(SIGINT);
  EXPECT_EQ(cli.Finish(10s), 128 + SIGINT);
  EXPECT_EQ(cli.Out(), "A\r\nB");
  close(probe);
}

TEST(DownloadEndToEnd, SetUpFailureShowsTheReasonAndLeavesTheOutputAlone) {
  TempFolder dir;
  dir.Write("kept.txt", "earlier");
  ChildProcess cli(PQV120_CLI, {"download", "--mode", "3", "--port", "COM6", "-o", (dir / "kept.txt")},
                   {"PQV120_COM6=" + (dir / "no-such-port")});
  EXPECT_EQ(cli.Finish(10s), 1);
  EXPECT_EQ(cli.Err(), "无法创建通讯口!  [Enter]\n  COM6: 找不到该设备\n"
                           "它由环境变量PQV120_COM6指定,请改正或清除该变量。\n"
                           "系统信息: " + (dir / "no-such-port") + ": " + SystemErrorText(ENOENT) + "\n");
  EXPECT_EQ(dir.Read("kept.txt"), "earlier");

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
  EXPECT_EQ(stored.Err().rfind("无法创建缓冲区!", 0), 0u) << stored.Err();  // no port index 6

  ChildProcess overridden(PQV120_CLI, {"download", "--mode", "2", "--port", "COM2"},
                          {"XDG_CONFIG_HOME=" + dir.Path(), "PQV120_COM2=" + (dir / "no-such-port")});
  EXPECT_EQ(overridden.Finish(10s), 1);
  EXPECT_EQ(overridden.Err().rfind("无法创建通讯口!", 0), 0u) << overridden.Err();
}

TEST(DownloadEndToEnd, OutputThatCannotBeWrittenStopsBeforeTheDownload) {
  std::string reason;
  auto instrument = PseudoTerminal::Create(&reason);
  ASSERT_TRUE(instrument) << reason;
  ChildProcess cli(PQV120_CLI, {"download", "--mode", "2", "-o", "/nonexistent-dir/received.txt"},
                   {"PQV120_COM1=" + instrument->SlavePath()});
  EXPECT_EQ(cli.Finish(10s), 1);
  EXPECT_EQ(cli.Err(), "pqv120-cli download: /nonexistent-dir/received.txt: No such file or directory\n");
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
    EXPECT_EQ(cli.Finish(10s), 2) << args.back();
    EXPECT_NE(cli.Err().find("Usage: pqv120-cli download"), std::string::npos);
    EXPECT_EQ(cli.Out(), "");
  }
}

}  // namespace
}  // namespace pqv
