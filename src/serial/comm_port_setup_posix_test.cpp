/*
 * Runs the port set-up against a pseudo-terminal, which the fixture puts behind COM1 through its
 * environment variable, so no serial hardware is needed. A test chooses port and line values in
 * the host's settings, calls OpenCommPort, and then looks at the notices and details the host
 * recorded, at the bytes on the terminal's other side, or at the termios flags read through a
 * second descriptor. Tests of other ports point a variable or a temporary mapping file at a device
 * of their own. The table test of LineSettingsFor opens nothing.
 */
#include "serial/comm_port_setup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "core/system_error_text.h"
#include "serial/port_mapping.h"
#include "serial/pseudo_terminal.h"
#include "core/testing/temp_folder.h"
#include "serial/testing/test_host.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;
using test::PortFree;
using test::RecordingHost;
using test::ScopedEnv;
using test::TempFolder;

TEST(LineSettingsFor, MapsEveryStoredValue) {
  struct Case {
    std::int32_t index;
    std::uint32_t baud;
  };
  const Case bauds[] = {{0, 1200},   {1, 2400},   {2, 4800},   {3, 9600},  {4, 19200},
                        {5, 38400},  {6, 57600},  {7, 115200}, {8, 1200},  {-1, 1200}};
  // Indices 8 and -1 lie just outside the eight speeds and must both fall back to 1200.
  for (const Case& c : bauds) {
    CommSettings settings;
    settings.baudrate = c.index;
    EXPECT_EQ(LineSettingsFor(settings).baud, c.baud) << c.index;
  }
  struct Field {
    std::int32_t index;
    int data_bits, stop_bits, parity;
  };
  // The same index in bytesize, stopbits and parity.
  const Field fields[] = {{0, 7, 0, 0}, {1, 8, 2, 1}, {2, 8, 0, 2}, {3, 8, 0, 0}, {5, 8, 0, 0}, {-1, 8, 0, 0}};
  // One index goes into three fields, and each judges it by its own rule. Index 2 gives 8 data
  // bits, because only 0 means 7; stop value 0, because only 1 selects two stop bits; and parity
  // 2, which is still a valid choice.
  for (const Field& f : fields) {
    CommSettings settings;
    settings.bytesize = settings.stopbits = settings.parity = f.index;
    LineSettings line = LineSettingsFor(settings);
    EXPECT_EQ(line.data_bits, f.data_bits) << f.index;
    EXPECT_EQ(line.stop_bits, f.stop_bits) << f.index;
    EXPECT_EQ(line.parity, f.parity) << f.index;
  }
}

// A port opened in a test body is a local there, so it is destroyed before cancel_, to which
// OpenCommPort tied it. The members go in reverse order, so the environment variable's scope ends
// before the terminal is closed.
class CommPortSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    pty_ = PseudoTerminal::Create(&reason);
    // A fatal failure here keeps the test body from running, so the tests can use pty_ without
    // checking it.
    ASSERT_TRUE(pty_) << reason;
    env_ = std::make_unique<ScopedEnv>("PQV120_COM1", pty_->SlavePath().c_str());
  }

  std::unique_ptr<PseudoTerminal> pty_;
  std::unique_ptr<ScopedEnv> env_;
  RecordingHost host_;
  CancelToken cancel_;
};

TEST_F(CommPortSetupTest, PortIndexOutsideComOneToSixOpensNothing) {
  // The two neighbours of the valid range 0 to 5. Each round has its own host, so the notices of
  // one do not count in the other.
  for (std::int32_t index : {6, -1}) {
    RecordingHost host;
    host.settings.port = index;
    EXPECT_FALSE(OpenCommPort(host, cancel_)) << index;
    EXPECT_EQ(host.Notices(), std::vector<std::string>{"无法创建缓冲区!"}) << index;
  }
  // COM1's terminal is still free, so a bad index did not fall back to the first port.
  EXPECT_TRUE(PortFree(pty_->SlavePath()));
}

TEST_F(CommPortSetupTest, MissingDeviceCannotBeOpened) {
  ScopedEnv missing("PQV120_COM3", "/dev/pqv120-missing");
  // Index 2 is COM3. Its device comes from the environment, so the expected hint names the
  // variable and not the mapping menu.
  host_.settings.port = 2;
  EXPECT_FALSE(OpenCommPort(host_, cancel_));
  EXPECT_EQ(host_.Notices(), std::vector<std::string>{"无法创建通讯口!"});
  EXPECT_EQ(host_.Details(),
            std::vector<std::string>{"COM3: 找不到该设备\n"
                                     "它由环境变量PQV120_COM3指定,请改正或清除该变量。\n"
                                     "系统信息: /dev/pqv120-missing: " + SystemErrorText(ENOENT)});
}

TEST_F(CommPortSetupTest, TheUsersPortMappingChoosesTheDevice) {
  TempFolder config;
  ScopedEnv config_home("XDG_CONFIG_HOME", config.Path().c_str());
  // The environment outranks the mapping, so a variable for COM2 would hide what this test is
  // about.
  ScopedEnv no_environment("PQV120_COM2", nullptr);
  PortMapping mapping;
  // The mapping counts from 0: entry 1 is COM2 and entry 3 is COM4.
  mapping[1] = pty_->SlavePath();
  mapping[3] = "/dev/pqv120-unplugged";
  std::string reason;
  ASSERT_TRUE(SavePortMapping(PortMappingPath(), mapping, &reason)) << reason;

  host_.settings.port = 1;
  auto port = OpenCommPort(host_, cancel_);
  ASSERT_TRUE(port);
  ASSERT_TRUE(port->Write("to COM2", 7));
  // Bytes arriving on the terminal's other side show that COM2 opened the mapped device.
  EXPECT_EQ(pty_->Read(7, 1000ms), "to COM2");
  port.reset();

  // A mapped device that is not there points the user at the mapping.
  host_.settings.port = 3;
  EXPECT_FALSE(OpenCommPort(host_, cancel_));
  EXPECT_EQ(host_.Notices(), std::vector<std::string>{"无法创建通讯口!"});
  ASSERT_EQ(host_.Details().size(), 1u);
  EXPECT_EQ(host_.Details()[0],
            "COM4: 找不到该设备\n"
            "请检查数据线是否插好,并在“通讯”菜单中的“串口映射”里为COM4选择设备"
            "(命令行: pqv120-cli ports)。\n"
            "系统信息: /dev/pqv120-unplugged: " + SystemErrorText(ENOENT));
}

TEST_F(CommPortSetupTest, PortHeldByARunningTransferCannotBeOpenedTwice) {
  auto running = OpenCommPort(host_, cancel_);
  ASSERT_TRUE(running);
  // The second attempt gets a host and a token of its own, so its notice is kept apart from the
  // running transfer, whose port stays open throughout.
  RecordingHost second;
  CancelToken second_cancel;
  EXPECT_FALSE(OpenCommPort(second, second_cancel));
  EXPECT_EQ(second.Notices(), std::vector<std::string>{"无法创建通讯口!"});
  EXPECT_EQ(second.Details(), std::vector<std::string>{"COM1: 该设备正被其他程序或另一次传输占用\n"
                                                       "请先关闭它,或等它结束。\n"
                                                       "系统信息: " + pty_->SlavePath() +
                                                       ": in use by another program"});

  // The running transfer goes on undisturbed.
  pty_->Write("A");
  char byte = 0;
  std::size_t n = 0;
  EXPECT_TRUE(running->Read(&byte, 1, &n));
  EXPECT_EQ(std::string(&byte, n), "A");
}

TEST_F(CommPortSetupTest, RefusedLineSettingsAreReportedBeforeThePortIsClosed) {
  // A plain file opens, but takes no line settings.
  char path[] = "/tmp/pqv120-not-a-port-XXXXXX";
  // mkstemp writes the final name into path, so the variable can only be set after this call.
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  ScopedEnv not_a_port("PQV120_COM2", path);
  host_.settings.port = 1;
  bool held_during_message = false;
  // The callback runs while OpenCommPort is showing its message, which is the moment at which the
  // port must still be held. The check after the return then shows that it was let go.
  host_.on_notice = [&](const std::string&) { held_during_message = !PortFree(path); };
  EXPECT_FALSE(OpenCommPort(host_, cancel_));
  EXPECT_EQ(host_.Notices(), std::vector<std::string>{"无法设置通讯参数!"});
  EXPECT_TRUE(held_during_message);
  EXPECT_TRUE(PortFree(path));
  close(fd);
  std::remove(path);
}

TEST_F(CommPortSetupTest, SettingsReachTheLine) {
  struct Case {
    std::int32_t baudrate, stopbits, parity;
    speed_t speed;
    bool two_stop, odd;
  };
  // A pseudo-terminal keeps the speed, the stop bits and the odd-parity
  // switch; it reports every line as 8 data bits without parity.
  const Case cases[] = {{0, 0, 0, B1200, false, false},  {7, 1, 1, B115200, true, true},
                        {3, 2, 2, B9600, false, false},  {8, -1, 3, B1200, false, false},
                        {6, 1, 0, B57600, true, false}};
  // A second descriptor on the same terminal reads back what the port has set. O_NOCTTY keeps the
  // terminal from becoming the controlling terminal of the test process.
  int probe = open(pty_->SlavePath().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(probe, 0);
  // The order matters: the second case sets two stop bits and odd parity, so the third also shows
  // that both flags are cleared again. The fourth is out of range in all three fields and lands on
  // 1200 baud, one stop bit and no odd parity.
  for (const Case& c : cases) {
    host_.settings.baudrate = c.baudrate;
    host_.settings.stopbits = c.stopbits;
    host_.settings.parity = c.parity;
    // The port lives for one round only; left open, it would make the next round's open fail as
    // busy.
    auto port = OpenCommPort(host_, cancel_);
    ASSERT_TRUE(port);
    termios tio{};
    ASSERT_EQ(tcgetattr(probe, &tio), 0);
    SCOPED_TRACE(c.baudrate);
    EXPECT_EQ(cfgetospeed(&tio), c.speed);
    EXPECT_EQ(cfgetispeed(&tio), c.speed);
    EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.two_stop);
    EXPECT_EQ((tio.c_cflag & PARODD) != 0, c.odd);
  }
  EXPECT_TRUE(host_.Notices().empty());
  close(probe);
}

TEST_F(CommPortSetupTest, FlowControlOfTheLineStaysAsItWas) {
  int probe = open(pty_->SlavePath().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(probe, 0);
  // Both states are tried, since a set-up that forced flow control on would pass the first round
  // alone, and one that forced it off the second.
  for (bool flow : {true, false}) {
    termios tio{};
    ASSERT_EQ(tcgetattr(probe, &tio), 0);
    if (flow) {
      tio.c_cflag |= CRTSCTS;
      tio.c_iflag |= IXON | IXOFF;
    } else {
      tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
      tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    }
    // The flags must be in place before the port is opened, because OpenCommPort starts from the
    // settings it reads there and changes only speed, data bits, stop bits and parity.
    ASSERT_EQ(tcsetattr(probe, TCSANOW, &tio), 0);
    auto port = OpenCommPort(host_, cancel_);
    ASSERT_TRUE(port);
    ASSERT_EQ(tcgetattr(probe, &tio), 0);
    EXPECT_EQ((tio.c_cflag & CRTSCTS) != 0, flow);
    EXPECT_EQ((tio.c_iflag & IXON) != 0, flow);
    EXPECT_EQ((tio.c_iflag & IXOFF) != 0, flow);
  }
  close(probe);
}

TEST_F(CommPortSetupTest, TimeOutIsTheSettingInSecondsAndCancelInterrupts) {
  host_.settings.timeout = 1;
  auto port = OpenCommPort(host_, cancel_);
  ASSERT_TRUE(port);
  char byte;
  std::size_t n = 0;
  auto start = std::chrono::steady_clock::now();
  // A time-out is no failure: the read returns true with a count of 0.
  EXPECT_TRUE(port->Read(&byte, 1, &n));
  EXPECT_EQ(n, 0u);
  // The setting of 1 becomes 1000 ms; the bound leaves 10 ms of slack below that.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 990ms);

  std::thread other([this] {
    std::this_thread::sleep_for(100ms);
    cancel_.Cancel();
  });
  // The cancel comes after 100 ms, well inside the one-second time-out. False tells the
  // interruption from a time-out, which would have returned true.
  EXPECT_FALSE(port->Read(&byte, 1, &n));
  // The thread uses cancel_, so it must end before the fixture does; destroying a thread that is
  // still joinable would also terminate the program.
  other.join();
}

}  // namespace
}  // namespace pqv
