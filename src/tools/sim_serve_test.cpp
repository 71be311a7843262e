// pqv120-sim serve: one simulated instrument for transfer after transfer on
// the same link, against pqv120-cli and against the test playing the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "core/testing/child_process.h"
#include "core/testing/temp_folder.h"
#include "tools/tool_download_source.h"
#include "tools/tool_io.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;

const std::string kExamples = PQV120_EXAMPLES;

class SimServeTest : public ::testing::Test {
 protected:
  // Starts the simulator on a link of the test's own.
  void Serve(std::vector<std::string> options) {
    std::vector<std::string> args = {"serve", "--link", Link(), "--output-dir", folder_ / "uploads"};
    args.insert(args.end(), options.begin(), options.end());
    sim_ = std::make_unique<ChildProcess>(PQV120_SIM, args);
    device_ = sim_->ReadLine(5s);
    ASSERT_FALSE(device_.empty()) << sim_->Err();
  }
  std::string Link() const { return folder_ / "com1"; }

  // Runs pqv120-cli on COM1, which the link stands for; its exit status.
  int Cli(std::vector<std::string> args, std::string* out = nullptr) {
    ChildProcess cli(PQV120_CLI, args, {"PQV120_COM1=" + Link()});
    int status = cli.Finish(10s);
    if (out) *out = cli.Out();
    EXPECT_TRUE(status == 0 || !cli.Err().empty()) << cli.Err();
    return status;
  }

  // Stops the simulator; what it reported.
  std::string Stop() {
    sim_->Signal(SIGTERM);
    EXPECT_EQ(sim_->Finish(5s), 0) << sim_->Err();
    return sim_->Out();
  }

  // The program's side played by the test: opens the device, waits a while
  // (as the program's prompt does), reads exactly n bytes, closes.
  std::string OpenAndRead(std::size_t n, std::chrono::milliseconds wait_first = 0ms) {
    int fd = open(device_.c_str(), O_RDWR | O_NOCTTY);
    EXPECT_GE(fd, 0) << device_;
    std::this_thread::sleep_for(wait_first);
    std::string bytes;
    pollfd p{fd, POLLIN, 0};
    while (fd >= 0 && bytes.size() < n && poll(&p, 1, 1000) > 0) {
      char buffer[64];
      ssize_t got = read(fd, buffer, std::min(sizeof buffer, n - bytes.size()));
      if (got <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
    if (fd >= 0) close(fd);
    // A program takes far longer than this to open the port again, time the
    // simulator uses to take back what was not read.
    std::this_thread::sleep_for(20ms);
    return bytes;
  }

  test::TempFolder folder_;
  std::unique_ptr<ChildProcess> sim_;
  std::string device_;
};

std::string Bytes(const std::string& path) {
  std::string bytes, error;
  EXPECT_TRUE(cli::ReadAllBytes(path, &bytes, &error)) << error;
  return bytes;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(SimServeTest, DownloadUploadAndDownloadAgainOnTheSameLink) {
  const std::string file = kExamples + "/tqx250-coordinates.download.txt";
  Serve({"--mode", "2", "--download", file});
  // Each transfer follows the one before at once, as fast as a script runs them.
  EXPECT_EQ(Cli({"download", "--mode", "2", "--yes", "--timeout", "2", "-o", folder_ / "first.txt"}), 0);
  EXPECT_EQ(Cli({"upload", "tqx250", kExamples + "/ortiq-coordinates.txt", "--yes", "--delay", "1"}), 0);
  EXPECT_EQ(Cli({"download", "--mode", "2", "--yes", "--timeout", "2", "-o", folder_ / "second.txt"}), 0);
  const std::string report = Stop();

  // The download offered when the upload opened the port was taken back: the
  // second download is the file again, nothing lost and nothing doubled.
  EXPECT_EQ(folder_.Read("first.txt"), Bytes(file));
  EXPECT_EQ(folder_.Read("second.txt"), Bytes(file));
  std::string records;
  EXPECT_EQ(Cli({"records", "tqx250", kExamples + "/ortiq-coordinates.txt"}, &records), 0);
  std::string expected;
  for (char byte : records) expected += byte == '\x02' ? std::string("\r\n") : std::string(1, byte);
  EXPECT_EQ(folder_.Read("uploads/upload-2.txt"), expected);

  EXPECT_TRUE(Has(report, "transfer 1: download (TQX200/250): 14 lines and the end byte sent, all read")) << report;
  EXPECT_TRUE(Has(report, "transfer 2: upload (TQX200/250)\nrecords: 14\n")) << report;
  // pqv120-cli closes the port and exits at once: when the simulator looks,
  // the program may already be gone, and it says so.
  EXPECT_TRUE(Has(report, "errors: 0\nended by: the program closed the port\n") ||
              Has(report, "errors: 0\nended by: the port was closed, and the program has ended\n"))
      << report;
  EXPECT_TRUE(Has(report, "transfer 3: download")) << report;
  EXPECT_FALSE(Has(report, "transfer 4")) << report;
}

TEST_F(SimServeTest, TqxHundredUnderAckNakWithAFileAsTheWindowHoldsIt) {
  const std::string file = kExamples + "/tqx100-coordinates.download.txt";
  Serve({"--mode", "1", "--protocol", "acknak", "--as-received", "--download", file});
  EXPECT_EQ(Cli({"download", "--mode", "1", "--protocol", "acknak", "--yes", "--timeout", "2", "-o",
                 folder_ / "received.txt"}),
            0);
  EXPECT_EQ(Cli({"upload", "pcode", kExamples + "/point-codes.txt", "--protocol", "acknak", "--yes"}), 0);
  // Under protocol None the program sends no ENQ: the instrument waits, and
  // the program times out.
  EXPECT_EQ(Cli({"download", "--mode", "1", "--protocol", "none", "--yes", "--timeout", "1"}), 1);
  const std::string report = Stop();

  EXPECT_EQ(folder_.Read("received.txt"), Bytes(file));
  EXPECT_TRUE(Has(report, "transfer 1: download (TQX100): 6 lines and the end byte sent, all read")) << report;
  EXPECT_TRUE(Has(report, "transfer 2: upload (TQX100)\nrecords: 2\nheaders: 0\n")) << report;
  EXPECT_TRUE(Has(report, "ended by: end marker\n")) << report;
  EXPECT_TRUE(Has(report, "transfer 3: download (TQX100): no ENQ came")) << report;
}

TEST_F(SimServeTest, TheDownloadWaitsUntilReadAndWhatIsLeftUnreadIsTakenBack) {
  const std::string stored = "A,1\r\nB,2\r\n";
  folder_.Write("stored.txt", stored);
  Serve({"--mode", "3", "--download", folder_ / "stored.txt"});
  // Opened, but read only a while later, as after the user's prompt.
  EXPECT_EQ(OpenAndRead(stored.size() + 1, 300ms), stored + "\x04");
  // Closed after three bytes; the next opening gets the whole download again.
  EXPECT_EQ(OpenAndRead(3), "A,1");
  EXPECT_EQ(OpenAndRead(stored.size() + 2), stored + "\x04");
  const std::string report = Stop();
  EXPECT_TRUE(Has(report, "transfer 1: download (PQV900): 2 lines and the end byte sent, all read")) << report;
  EXPECT_TRUE(Has(report, "transfer 2: download (PQV900): the program closed the port before it had read"))
      << report;
  EXPECT_TRUE(Has(report, "transfer 3: download (PQV900): 2 lines and the end byte sent, all read")) << report;
}

// With --baud the download leaves at the pace of that line: 61 bytes at 2400
// baud take about a quarter of a second, and come a few at a time.
TEST_F(SimServeTest, PacedAtTheBaudRateTheDownloadTakesAsLongAsOnTheLine) {
  const std::string stored = std::string(58, 'x') + "\r\n";
  folder_.Write("stored.txt", stored);
  Serve({"--mode", "2", "--download", folder_ / "stored.txt", "--baud", "2400"});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(OpenAndRead(stored.size() + 1), stored + "\x03");
  EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
  const std::string report = Stop();
  EXPECT_TRUE(Has(report, "transfer 1: download (TQX200/250): 1 lines and the end byte sent, all read")) << report;
}

TEST(SimServe, UsageErrorsExitWithTwo) {
  const std::vector<std::string> cases[] = {
      {"serve"},
      {"serve", "--mode", "4"},
      {"serve", "--mode", "2", "--as-received"},
      // A waiting download would be read as the answer of an Ack/Nak upload.
      {"serve", "--mode", "2", "--protocol", "acknak", "--download", "any.txt"},
      {"serve", "--mode", "1", "stray"},
      {"serve", "--mode", "1", "--baud", "0"},
      {"serve", "--mode", "1", "--baud", "fast"},
  };
  for (const auto& args : cases) {
    ChildProcess sim(PQV120_SIM, args);
    EXPECT_EQ(sim.Finish(5s), 2) << args.back();
    EXPECT_EQ(sim.Out(), "") << args.back();
  }
}

TEST(InstrumentBytesOfReceivedText, LeavesOutTheLfATqx100DownloadAdds) {
  struct Case {
    int mode;
    std::string received;
    std::string sent;
  };
  const Case cases[] = {
      {1, "A\r\n\nB\r\n\nC\r\n", "A\r\nB\r\nC\r\n"},
      {1, "A\r\n\n\n\nB\r\n", "A\r\n\nB\r\n"},       // an empty line the instrument sent
      {1, "A\r\n\nB\r\nC\r\n", "A\r\nB\r\nC\r\n"},   // no added LF: the rest as it is
      {1, "A\r\n\nB", "A\r\nB"},                      // a last line without LF
      {1, "", ""},
      {2, "A\r\n\nB\r\n", "A\r\n\nB\r\n"},
      {3, "A\r\n\nB\r\n", "A\r\n\nB\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sim::InstrumentBytesOfReceivedText(c.mode, c.received), c.sent) << c.mode << " " << c.received;
  }
}

}  // namespace
}  // namespace pqv

namespace pqv {
namespace {

// A program killed during its upload did not close the port; the system did.
TEST_F(SimServeTest, AProgramKilledDuringItsUploadIsToldFromOneThatClosedThePort) {
  Serve({"--mode", "1", "--protocol", "acknak"});
  // The "program": opens the port, sends a line, and once the instrument has
  // answered it, says so and waits to be killed, the port still open.
  ChildProcess program("/bin/bash", {"-c",
                                     "exec 3<>\"$0\"; stty raw -echo <&3; printf '\\002X\\003\\r\\n' >&3; "
                                     "head -c 1 <&3 >/dev/null; echo answered; exec sleep 30",
                                     Link()});
  ASSERT_EQ(program.ReadLine(5s), "answered") << program.Err();
  // Not collected before the simulator has seen it: its status tells how it ended.
  program.Signal(SIGKILL);
  // A zombie has let go of its files, the port among them.
  auto zombie = [&] {
    std::string stat = Bytes("/proc/" + std::to_string(program.Pid()) + "/stat");
    std::size_t name_end = stat.rfind(')');
    return name_end != std::string::npos && stat.compare(name_end, 3, ") Z") == 0;
  };
  for (auto deadline = std::chrono::steady_clock::now() + 5s; !zombie();) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    std::this_thread::sleep_for(1ms);
  }
  // The test as a program that closes its port itself, with the same line.
  {
    int fd = open(device_.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "\x02X\x03\r\n", 5), 5);
    // The answer, NAK CR LF, after the CR LF that the killed one left unread.
    std::string answer;
    pollfd p{fd, POLLIN, 0};
    while (answer.find("\x15\r\n") == std::string::npos && poll(&p, 1, 5000) == 1) {
      char buffer[16];
      ssize_t got = read(fd, buffer, sizeof buffer);
      if (got <= 0) break;
      answer.append(buffer, static_cast<std::size_t>(got));
    }
    EXPECT_EQ(answer, "\r\n\x15\r\n");
    close(fd);
  }
  const std::string report = Stop();
  program.Finish(5s);
  EXPECT_TRUE(Has(report, "transfer 1: upload (TQX100)\n")) << report;
  EXPECT_TRUE(Has(report, "ended by: the program was killed (signal 9) with the port open\n")) << report;
  EXPECT_TRUE(Has(report, "transfer 2: upload (TQX100)\n")) << report;
  EXPECT_TRUE(Has(report, "errors: 1\nended by: the program closed the port\n")) << report;
}

// A program killed with the port held for its own use (TIOCEXCL, as every
// serial port is opened) does not keep the next program out.
TEST_F(SimServeTest, AKilledProgramsExclusiveUseOfThePortIsLifted) {
  Serve({"--mode", "2"});
  int opened[2];
  ASSERT_EQ(pipe(opened), 0);
  const pid_t program = fork();
  if (program == 0) {
    const int fd = open(device_.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0 || ioctl(fd, TIOCEXCL) != 0) _exit(1);
    (void)!write(opened[1], "x", 1);
    pause();
    _exit(0);
  }
  close(opened[1]);
  char byte = 0;
  ASSERT_EQ(read(opened[0], &byte, 1), 1);
  close(opened[0]);
  kill(program, SIGKILL);
  waitpid(program, nullptr, 0);
  // Once the simulator has seen the close, the port opens (also for a user
  // who is not root) and is nobody's own.
  int exclusive = 1;
  for (auto deadline = std::chrono::steady_clock::now() + 5s; exclusive != 0;) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "still held for one program";
    std::this_thread::sleep_for(5ms);
    const int fd = open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) continue;
    if (ioctl(fd, TIOCGEXCL, &exclusive) != 0) exclusive = 0;
    close(fd);
  }
  Stop();
}

// An alignment upload (mode 3) to an instrument served in mode 2: its EOT is
// the end marker, not a record.
TEST_F(SimServeTest, AnAlignmentUploadsEndMarkerIsNoRecord) {
  Serve({"--mode", "2"});
  EXPECT_EQ(Cli({"upload", "alignment", kExamples + "/road-alignment.txt", "--yes", "--delay", "1"}), 0);
  const std::string report = Stop();
  EXPECT_TRUE(Has(report, "transfer 1: upload (PQV900)\nrecords: 14\n")) << report;
  EXPECT_TRUE(Has(report, "ended by: end marker\n")) << report;
  EXPECT_EQ(folder_.Read("uploads/upload-1.txt"), Bytes(kExamples + "/road-alignment.txt"));
}

}  // namespace
}  // namespace pqv
