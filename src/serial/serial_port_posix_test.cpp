/*
 * Runs SerialPort against a pseudo-terminal: the port opens the slave side, while the test plays
 * the instrument through pty_, reading and writing the other end. Checks cover exclusive opening,
 * raw transfer, time-outs, interruption, hang-up, discarding and the kinds of open failure; two
 * further tests cover the choice of a device for a COM index. Where a call has to block, a second
 * thread acts on the line or the port after a short sleep, and is joined before the objects it
 * uses go.
 */
#include "serial/serial_port.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "core/system_error_text.h"
#include "core/cancel_token.h"
#include "core/testing/temp_folder.h"
#include "serial/com_port_names.h"
#include "serial/pseudo_terminal.h"
#include "serial/testing/test_host.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Includes the bytes a terminal might act on, such as NUL, CR, LF and Ctrl-C. The counter is an
// int because a char could not reach 256 to end the loop.
std::string AllByteValues() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  return bytes;
}

// Ports are locals of the test bodies, so they close before pty_ is destroyed, unless a test
// resets pty_ itself to hang up the line.
class SerialPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    pty_ = PseudoTerminal::Create(&reason);
    ASSERT_TRUE(pty_) << reason;
  }

  // Gives reads and writes the same limit; 0 means none. The ASSERT macros need a void function,
  // so a failure is recorded with EXPECT and returned as null, which callers must check.
  std::unique_ptr<SerialPort> OpenConfigured(std::uint32_t timeout_ms) {
    std::string reason;
    auto port = SerialPort::Open(pty_->SlavePath(), &reason);
    EXPECT_TRUE(port) << reason;
    if (!port) return nullptr;
    EXPECT_TRUE(port->SetLineSettings(LineSettings{}, &reason)) << reason;
    port->SetReadTimeout(timeout_ms);
    port->SetWriteTimeout(timeout_ms);
    return port;
  }

  std::unique_ptr<PseudoTerminal> pty_;
};

TEST_F(SerialPortTest, SecondOpenFailsWhileHeldAndSucceedsAfterClose) {
  std::string reason;
  auto first = SerialPort::Open(pty_->SlavePath(), &reason);
  ASSERT_TRUE(first) << reason;
  // The second attempt shows that a refused open, which closes its own descriptor, does not loosen
  // the first port's hold.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string why;
    EXPECT_FALSE(SerialPort::Open(pty_->SlavePath(), &why));
    EXPECT_EQ(why, pty_->SlavePath() + ": in use by another program");
  }
  first.reset();
  // Nothing of the first use may linger, not even the terminal's exclusive flag.
  EXPECT_TRUE(SerialPort::Open(pty_->SlavePath(), &reason)) << reason;
}

TEST_F(SerialPortTest, MissingDeviceGivesTheSystemsReason) {
  std::string reason;
  EXPECT_FALSE(SerialPort::Open("/dev/pqv120-no-such-port", &reason));
  EXPECT_EQ(reason, "/dev/pqv120-no-such-port: " + SystemErrorText(ENOENT));
}

TEST_F(SerialPortTest, CarriesEveryByteUnchangedOnACookedTerminal) {
  // Put the line into the cooked state a fresh terminal has: echo, line
  // editing, CR/LF translation, signal characters.
  int probe = open(pty_->SlavePath().c_str(), O_RDWR | O_NOCTTY);
  // Opened before the port, whose TIOCEXCL would refuse a later open by an ordinary user. It takes
  // no flock, so the port can still open beside it.
  ASSERT_GE(probe, 0);
  termios tio{};
  ASSERT_EQ(tcgetattr(probe, &tio), 0);
  tio.c_iflag |= ICRNL | INLCR | ISTRIP;
  tio.c_oflag |= OPOST | ONLCR;
  tio.c_lflag |= ECHO | ICANON | ISIG | IEXTEN;
  // These settings belong to the terminal, not to this descriptor, so the port inherits them. If
  // SetLineSettings left them on, ISTRIP would turn 0x80 into 0x00, ICRNL would turn 13 into 10,
  // and ICANON would hold bytes back until a line ended.
  ASSERT_EQ(tcsetattr(probe, TCSANOW, &tio), 0);

  auto port = OpenConfigured(1000);
  ASSERT_TRUE(port);
  const std::string bytes = AllByteValues();
  ASSERT_TRUE(pty_->Write(bytes));
  std::string got(bytes.size(), '\0');
  std::size_t n = 0;
  ASSERT_TRUE(port->Read(got.data(), got.size(), &n));
  EXPECT_EQ(n, bytes.size());
  EXPECT_EQ(got, bytes);

  // The check that follows asks for 257 bytes, one more than was written, so that a surplus byte
  // would show.
  ASSERT_TRUE(port->Write(bytes.data(), bytes.size()));
  // What comes back is exactly what was written: no echo of the input, no CR added.
  EXPECT_EQ(pty_->Read(bytes.size() + 1, 300ms), bytes);
  close(probe);
}

// The tenth byte is sent about 900 ms after the first, but the deadline is fixed at 400 ms, so the
// read returns true with roughly four or five bytes. A limit restarted by each byte would let all
// ten in.
TEST_F(SerialPortTest, TimeOutCountsFromTheStartOfTheRead) {
  auto port = OpenConfigured(400);
  ASSERT_TRUE(port);
  // One byte every 100 ms would keep a per-byte time-out alive forever.
  std::thread instrument([this] {
    for (int i = 0; i < 10; ++i) {
      pty_->Write("x");
      std::this_thread::sleep_for(100ms);
    }
  });
  char buffer[10];
  std::size_t n = 0;
  auto start = Clock::now();
  EXPECT_TRUE(port->Read(buffer, sizeof buffer, &n));
  auto elapsed = Clock::now() - start;
  instrument.join();
  EXPECT_GE(n, 1u);
  EXPECT_LT(n, 10u);
  EXPECT_GE(elapsed, 390ms);
  EXPECT_LT(elapsed, 900ms);
}

// With a limit of 0, poll() waits without end. The first wake-up brings two of the three bytes,
// and the read must go back to waiting instead of returning short.
TEST_F(SerialPortTest, ReadWithoutTimeOutWaitsForAllBytes) {
  auto port = OpenConfigured(0);
  ASSERT_TRUE(port);
  std::thread instrument([this] {
    std::this_thread::sleep_for(200ms);
    pty_->Write("ab");
    std::this_thread::sleep_for(200ms);
    pty_->Write("c");
  });
  char buffer[3];
  std::size_t n = 0;
  EXPECT_TRUE(port->Read(buffer, sizeof buffer, &n));
  instrument.join();
  EXPECT_EQ(std::string(buffer, n), "abc");
}

// The sleep gives the read time to reach poll(). The interrupt is permanent: the flag is not
// cleared again.
TEST_F(SerialPortTest, InterruptEndsAWaitingReadAndEveryLaterOne) {
  auto port = OpenConfigured(0);
  ASSERT_TRUE(port);
  std::thread other([&] {
    std::this_thread::sleep_for(100ms);
    port->Interrupt();
  });
  char byte;
  std::size_t n = 0;
  EXPECT_FALSE(port->Read(&byte, 1, &n));
  other.join();
  EXPECT_EQ(n, 0u);
  pty_->Write("x");
  // Fails although "x" is waiting, because the flag is tested before any input is looked at. Write
  // tests it before handing over bytes, so "y" must not reach the instrument.
  EXPECT_FALSE(port->Read(&byte, 1, &n));
  EXPECT_FALSE(port->Write("y", 1));
  EXPECT_EQ(pty_->Read(1, 100ms), "");
}

TEST_F(SerialPortTest, CancelTokenInterruptsOnlyWhileThePortIsOpen) {
  // Declared before the port so that it outlives it: the port's destructor still calls
  // SetInterrupt on the token.
  CancelToken cancel;
  auto port = OpenConfigured(0);
  ASSERT_TRUE(port);
  port->CancelWith(cancel);
  std::thread other([&] {
    std::this_thread::sleep_for(100ms);
    cancel.Cancel();
  });
  char byte;
  std::size_t n = 0;
  EXPECT_FALSE(port->Read(&byte, 1, &n));
  other.join();
  port.reset();

  // A closed port is withdrawn from the token: cancelling again touches nothing.
  CancelToken later;
  auto second = OpenConfigured(0);
  ASSERT_TRUE(second);
  second->CancelWith(later);
  second.reset();
  // The callback given to the token captured the port's address. Had the destructor not replaced
  // it with an empty one, this call would use a destroyed object.
  later.Cancel();
}

// No time-out is set, so only the hang-up can end this read: either poll() reports it without
// POLLIN, or the device read returns no data or an error.
TEST_F(SerialPortTest, HangUpOfTheLineFailsTheRead) {
  auto port = OpenConfigured(0);
  ASSERT_TRUE(port);
  std::thread other([this] {
    std::this_thread::sleep_for(100ms);
    pty_.reset();
  });
  char byte;
  std::size_t n = 0;
  EXPECT_FALSE(port->Read(&byte, 1, &n));
  other.join();
}

TEST_F(SerialPortTest, AWriteTheLineDoesNotTakeEndsAtTheTimeOut) {
  // The instrument reads nothing: the line takes what fits in its queues,
  // then no more.
  auto port = OpenConfigured(300);
  ASSERT_TRUE(port);
  // One mebibyte is meant to be far more than the queues hold, so the write gets part of it out
  // and then waits for room until its deadline.
  const std::string bytes(1 << 20, 'x');
  auto start = Clock::now();
  EXPECT_FALSE(port->Write(bytes.data(), bytes.size()));
  auto elapsed = Clock::now() - start;
  EXPECT_GE(elapsed, 290ms);
  EXPECT_LT(elapsed, 2s);
  // Each write has its time-out of its own, counted from its start.
  start = Clock::now();
  EXPECT_FALSE(port->Write("y", 1));
  EXPECT_GE(Clock::now() - start, 290ms);
  // Once the instrument reads, the line takes bytes again.
  EXPECT_FALSE(pty_->Read(std::size_t(1) << 16, 100ms).empty());
  // A timed-out write does not disable the port as an interrupt does: output_stuck matters only to
  // the destructor, which then drops unsent output.
  EXPECT_TRUE(port->Write("z", 1));
  EXPECT_TRUE(port->Drain());
}

TEST_F(SerialPortTest, HangUpOfTheLineFailsTheWrite) {
  auto port = OpenConfigured(0);
  ASSERT_TRUE(port);
  EXPECT_TRUE(port->Write("a", 1));
  pty_.reset();
  // Must fail at once: without a time-out, treating the hang-up as a full queue would wait for
  // ever.
  EXPECT_FALSE(port->Write("b", 1));
}

TEST_F(SerialPortTest, DiscardInputDropsWhatWaitsAndKeepsWhatComesAfter) {
  auto port = OpenConfigured(1000);
  ASSERT_TRUE(port);
  int probe = open(pty_->SlavePath().c_str(), O_RDONLY | O_NOCTTY);
  ASSERT_GE(probe, 0);
  // FIONREAD counts the system's input queue without consuming it. Bytes already moved into the
  // port's own pending buffer do not appear here.
  auto waiting = [&] {
    int n = 0;
    ioctl(probe, FIONREAD, &n);
    return n;
  };
  // Bytes read ahead of the caller's request go too, not only the system's.
  ASSERT_TRUE(pty_->Write("stale"));
  char byte;
  std::size_t n = 0;
  // Read fetches up to 4096 bytes at a time, so asking for one returns "s" and leaves "tale" in
  // pending.
  ASSERT_TRUE(port->Read(&byte, 1, &n));
  // These five bytes stay in the system's queue. The loop below waits for them to arrive, since
  // bytes still on their way at the discard could turn up after it.
  ASSERT_TRUE(pty_->Write("older"));
  while (waiting() < 5) std::this_thread::sleep_for(1ms);
  port->DiscardInput();
  EXPECT_EQ(waiting(), 0);
  ASSERT_TRUE(pty_->Write("new"));
  char got[3];
  // Leftovers from either buffer would come first, for example "tal" instead of "new".
  ASSERT_TRUE(port->Read(got, sizeof got, &n));
  EXPECT_EQ(std::string(got, n), "new");
  close(probe);
}

TEST_F(SerialPortTest, RefusesABaudRateWithoutTerminalSpeed) {
  std::string reason;
  auto port = SerialPort::Open(pty_->SlavePath(), &reason);
  ASSERT_TRUE(port);
  LineSettings line;
  // EncodeLineSettings rejects this rate before tcsetattr is reached, so the line keeps its
  // settings.
  line.baud = 1234;
  EXPECT_FALSE(port->SetLineSettings(line, &reason));
  EXPECT_EQ(reason, pty_->SlavePath() + ": no such baud rate: 1234");
}

TEST(ComPortNames, IndexZeroToFiveAreComOneToSix) {
  EXPECT_EQ(ComPortName(0), "COM1");
  EXPECT_EQ(ComPortName(5), "COM6");
  EXPECT_EQ(ComPortName(6), "");
  EXPECT_EQ(ComPortName(-1), "");
}

TEST(ComPortNames, DeviceFromEnvironmentElseMappingElseTtyS) {
  // A configuration folder of the test's own, without a mapping at first.
  test::TempFolder config;
  test::ScopedEnv config_home("XDG_CONFIG_HOME", config.Path().c_str());
  unsetenv("PQV120_COM3");
  EXPECT_EQ(ComPortDevice(2), "/dev/ttyS2");
  setenv("PQV120_COM3", "/tmp/line", 1);
  EXPECT_EQ(ComPortDevice(2), "/tmp/line");
  // An empty variable counts as unset and does not select an empty device name.
  setenv("PQV120_COM3", "", 1);
  EXPECT_EQ(ComPortDevice(2), "/dev/ttyS2");
  unsetenv("PQV120_COM3");
  EXPECT_EQ(ComPortDevice(6), "");

  // The mapping file is loaded on each lookup, so it takes effect without a restart. The empty
  // COM4 entry falls through to /dev/ttyS3 and is reported as the default.
  config.Write("Orvantis/pqv120-ports.conf", "COM3=/dev/ttyUSB0\nCOM4=\n");
  EXPECT_EQ(ChooseComPortDevice(2).device, "/dev/ttyUSB0");
  EXPECT_EQ(ChooseComPortDevice(2).source, ComPortSource::kMapping);
  EXPECT_EQ(ChooseComPortDevice(3).device, "/dev/ttyS3");
  EXPECT_EQ(ChooseComPortDevice(3).source, ComPortSource::kDefault);
  test::ScopedEnv environment("PQV120_COM3", "/tmp/line");
  EXPECT_EQ(ChooseComPortDevice(2).device, "/tmp/line");
  EXPECT_EQ(ChooseComPortDevice(2).source, ComPortSource::kEnvironment);
  EXPECT_EQ(ChooseComPortDevice(-1).device, "");
}

TEST_F(SerialPortTest, FailuresSayWhatKindTheyAre) {
  PortOpenError error = PortOpenError::kOther;
  EXPECT_FALSE(SerialPort::Open("/dev/pqv120-no-such-port", nullptr, &error));
  EXPECT_EQ(error, PortOpenError::kMissing);
  // /dev/null is not a directory, so the system answers ENOTDIR, which is grouped with ENOENT as
  // missing.
  EXPECT_FALSE(SerialPort::Open("/dev/null/below-a-file", nullptr, &error));
  EXPECT_EQ(error, PortOpenError::kMissing);

  auto held = SerialPort::Open(pty_->SlavePath(), nullptr);
  ASSERT_TRUE(held);
  EXPECT_FALSE(SerialPort::Open(pty_->SlavePath(), nullptr, &error));
  EXPECT_EQ(error, PortOpenError::kBusy);
}

TEST(SerialPortOpen, PermissionDeniedIsAKindOfItsOwn) {
  if (geteuid() == 0) GTEST_SKIP() << "root may open any device";
  PortOpenError error = PortOpenError::kOther;
  test::TempFolder folder;
  folder.Write("locked", "");
  // Mode 0 denies even the file's owner. An ordinary file will do, because open() fails before the
  // code asks whether it is a terminal.
  ASSERT_EQ(chmod((folder / "locked").c_str(), 0), 0);
  std::string reason;
  EXPECT_FALSE(SerialPort::Open(folder / "locked", &reason, &error));
  EXPECT_EQ(error, PortOpenError::kDenied);
  EXPECT_EQ(reason, folder / "locked" + ": " + SystemErrorText(EACCES));
}

}  // namespace
}  // namespace pqv
