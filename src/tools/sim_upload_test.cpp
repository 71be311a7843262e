// pqv120-sim upload with the test playing the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "core/testing/child_process.h"
#include "core/testing/temp_folder.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::TempFolder;

// Holds the device open from construction to destruction, so the port closes when the test's scope
// ends. The tests declare it after the simulator, which means it closes before the simulator
// object is destroyed. An empty device name, as when the simulator printed none, fails to open and
// shows up in Open().
class ProgramEnd {
 public:
  // O_NOCTTY keeps the device from becoming the controlling terminal of the test process.
  explicit ProgramEnd(const std::string& device) : fd_(open(device.c_str(), O_RDWR | O_NOCTTY)) {}
  ~ProgramEnd() {
    if (fd_ >= 0) close(fd_);
  }
  bool Open() const { return fd_ >= 0; }
  // One write has to take all the bytes; a partial write fails the test and is not continued.
  void Send(const std::string& bytes) { EXPECT_EQ(write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  // The answer of n bytes, or what came of it within a second.
  std::string Answer(std::size_t n) {
    std::string got;
    while (got.size() < n) {
      pollfd p{fd_, POLLIN, 0};
      // Each wait has its own second, started again after every piece that arrives.
      if (poll(&p, 1, 1000) <= 0) break;
      char buffer[16];
      // Asks for no more than is still missing, so the bytes of a following answer stay in the
      // line for the next call.
      ssize_t r = read(fd_, buffer, std::min(sizeof buffer, n - got.size()));
      if (r <= 0) break;
      got.append(buffer, static_cast<std::size_t>(r));
    }
    return got;
  }

 private:
  int fd_;
};

// The line is the text abc, the sequence digit 0 and three digits of check. The XOR of 'a', 'b',
// 'c' and '0' is 0x61 ^ 0x62 ^ 0x63 ^ 0x30 = 0x50, decimal 80, so 081 is refused with NAK and 080
// gets ACK.
TEST(SimUpload, RefusesABadCheckAndReportsIt) {
  ChildProcess sim(PQV120_SIM, {"upload", "--mode", "1", "--protocol", "acknak"});
  ProgramEnd program(sim.ReadLine(5s));
  ASSERT_TRUE(program.Open()) << sim.Err();
  program.Send("\x02" "abc0081" "\x03\r\n");
  EXPECT_EQ(program.Answer(3), "\x15\r\n");
  program.Send("\x02" "abc0080" "\x03\r\n");
  EXPECT_EQ(program.Answer(3), "\x06\r\n");
  program.Send("\x02\x04\x03\r\n");
  // The line was accepted at the second try and the end marker came, yet the earlier error alone
  // makes the status 1.
  EXPECT_EQ(sim.Finish(5s), 1);
  EXPECT_EQ(sim.Out(), "records: 1\nheaders: 0\nrepeats: 0\nrefused: 1\nerrors: 1\nended by: end marker\n");
  EXPECT_NE(sim.Err().find("line 1: check 081, expected 080"), std::string::npos) << sim.Err();
}

// The short quiet time ends the run soon after the one record. That record is sound and counted,
// but mode 3 needs its EOT for status 0.
TEST(SimUpload, AnUploadWithoutItsEndMarkerIsIncomplete) {
  ChildProcess sim(PQV120_SIM, {"upload", "--mode", "3", "--quiet", "100"});
  ProgramEnd program(sim.ReadLine(5s));
  ASSERT_TRUE(program.Open()) << sim.Err();
  program.Send("abc\r\n");
  EXPECT_EQ(sim.Finish(5s), 1);
  EXPECT_NE(sim.Out().find("records: 1\n"), std::string::npos);
  EXPECT_NE(sim.Out().find("ended by: quiet line\n"), std::string::npos) << sim.Out();
}

// The older file must survive while records come in and be replaced after the EOT. With no record
// accepted it is still replaced, by an empty file.
TEST(SimUpload, TheRecordsReplaceTheOutputOnlyOnceTheUploadHasEnded) {
  struct Case {
    const char* name;
    std::string records;  // sent, and so accepted and written
  } cases[] = {
      {"two records", "abc\r\nPT1,1.0\r\n"},
      {"none accepted", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    dir.Write("records.txt", "an older upload\r\n");
    ChildProcess sim(PQV120_SIM, {"upload", "--mode", "3", "-o", dir / "records.txt"});
    ProgramEnd program(sim.ReadLine(5s));
    ASSERT_TRUE(program.Open()) << sim.Err();
    if (!c.records.empty()) program.Send(c.records);
    EXPECT_EQ(program.Answer(1), "") << "no answers in mode 3";  // and time for the sim to take them
    EXPECT_EQ(dir.Read("records.txt"), "an older upload\r\n") << "replaced only at the end";
    program.Send("\x04\r\n");
    EXPECT_EQ(sim.Finish(5s), 0) << sim.Err();
    EXPECT_EQ(dir.Read("records.txt"), c.records) << sim.Err();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "nothing left beside it";
  }
}

// Covers a folder, a link to one, a device and a path whose folder does not exist. The device name
// is the first thing printed, so empty output shows that the line was never opened.
TEST(SimUpload, AnOutputThatIsNoFileIsRefusedBeforeTheLineOpens) {
  TempFolder dir;
  dir.MakeFolder("folder");
  dir.Link("to-folder", dir / "folder");
  const std::string cases[] = {dir / "folder", dir / "to-folder", "/dev/null", dir / "no-such-folder/records.txt"};
  for (const std::string& out : cases) {
    SCOPED_TRACE(out);
    ChildProcess sim(PQV120_SIM, {"upload", "--mode", "3", "-o", out});
    EXPECT_EQ(sim.Finish(5s), 1);
    EXPECT_EQ(sim.Out(), "") << "no device offered";
    // rfind from position 0 matches only at the very start, so the message must begin with this
    // text.
    EXPECT_EQ(sim.Err().rfind("pqv120-sim upload: cannot write " + out + ": ", 0), 0u) << sim.Err();
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
}

// The cases cover a missing or unknown mode, a bad protocol, numbers with a minus sign or letters,
// an option without its value and a stray word. The last argument names the failing case.
TEST(SimUpload, UsageErrorsExitWithTwo) {
  const std::vector<std::string> cases[] = {
      {"upload"},
      {"upload", "--mode", "4"},
      {"upload", "--mode", "1", "--protocol", "ack"},
      {"upload", "--mode", "1", "--nak-first", "-1"},
      {"upload", "--mode", "1", "--stall-after", "x"},
      {"upload", "--mode", "1", "--noise-every"},
      {"upload", "--mode", "1", "stray"},
      {"upload", "--mode", "1", "--baud", "-5"},
      {"upload", "--mode", "1", "-o"},
  };
  for (const auto& args : cases) {
    ChildProcess sim(PQV120_SIM, args);
    EXPECT_EQ(sim.Finish(5s), 2) << args.back();
    EXPECT_EQ(sim.Out(), "") << args.back();
  }
}

}  // namespace
}  // namespace pqv
