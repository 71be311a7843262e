// pqv120-sim download on the wire, with the test playing the program.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "core/testing/child_process.h"
#include "serial/serial_port.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;

class SimDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pqv120-sim-XXXXXX";
    int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    file_ = pattern;
  }
  void TearDown() override { std::remove(file_.c_str()); }

  // Starts the simulator on a file and opens its device as the program would.
  std::unique_ptr<SerialPort> Start(const std::string& bytes, const std::vector<std::string>& options) {
    std::ofstream(file_, std::ios::binary) << bytes;
    std::vector<std::string> args = {"download"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(file_);
    sim_ = std::make_unique<ChildProcess>(PQV120_SIM, args);
    const std::string device = sim_->ReadLine(5s);
    std::string reason;
    auto port = SerialPort::Open(device, &reason);
    EXPECT_TRUE(port) << device << ": " << reason << sim_->Err();
    if (port) {
      EXPECT_TRUE(port->SetLineSettings(LineSettings{}, &reason)) << reason;
      port->SetReadTimeout(300);
    }
    return port;
  }

  static std::string ReadFor(SerialPort& port, std::size_t n) {
    std::string bytes(n, '\0');
    std::size_t got = 0;
    port.Read(bytes.data(), n, &got);
    bytes.resize(got);
    return bytes;
  }

  std::string file_;
  std::unique_ptr<ChildProcess> sim_;
};

TEST_F(SimDownloadTest, TqxHundredWithAckNakWaitsForEnqAndForAckAfterEveryLine) {
  auto port = Start("A,1\r\nB,2\r\nC", {"--mode", "1", "--protocol", "acknak"});
  ASSERT_TRUE(port);
  EXPECT_EQ(ReadFor(*port, 1), "") << "nothing before the ENQ";
  port->Write("\x06", 1);  // not the ENQ yet
  EXPECT_EQ(ReadFor(*port, 1), "");
  port->Write("\x05", 1);
  EXPECT_EQ(ReadFor(*port, 6), "A,1\r\n");
  port->Write("\x06", 1);
  EXPECT_EQ(ReadFor(*port, 6), "B,2\r\n");
  port->Write("\x06", 1);
  // The last line has no LF, so no ACK is waited for before the end byte.
  EXPECT_EQ(ReadFor(*port, 3), "C\x04");
  EXPECT_EQ(sim_->Finish(5s), 0) << sim_->Err();
}

TEST_F(SimDownloadTest, OtherModesSendAtOnceAndEndWithTheirEndByte) {
  const std::pair<std::string, std::string> cases[] = {{"2", "\x03"}, {"3", "\x04"}, {"1", "\x04"}};
  for (const auto& [mode, end_byte] : cases) {
    auto port = Start("A\r\nB\r\n", {"--mode", mode});
    ASSERT_TRUE(port);
    EXPECT_EQ(ReadFor(*port, 7), "A\r\nB\r\n" + end_byte) << mode;
    EXPECT_EQ(sim_->Finish(5s), 0) << sim_->Err();
  }
}

TEST_F(SimDownloadTest, AsReceivedLeavesOutTheLfTheTqx100DownloadAdds) {
  // Two lines as the window holds them after a TQX100 download.
  auto port = Start("A,1\r\n\nB,2\r\n", {"--mode", "1", "--as-received"});
  ASSERT_TRUE(port);
  EXPECT_EQ(ReadFor(*port, 11), "A,1\r\nB,2\r\n\x04");
  EXPECT_EQ(sim_->Finish(5s), 0) << sim_->Err();
}

TEST_F(SimDownloadTest, PacedAtTheBaudRate) {
  // 60 bytes and the end byte at 1200 baud: ten bit times each, about 0.5 s.
  const std::string line(58, 'x');
  auto port = Start(line + "\r\n", {"--mode", "2", "--baud", "1200"});
  ASSERT_TRUE(port);
  port->SetReadTimeout(3000);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ReadFor(*port, 61), line + "\r\n\x03");
  EXPECT_GE(std::chrono::steady_clock::now() - start, 400ms);
  EXPECT_EQ(sim_->Finish(5s), 0) << sim_->Err();
}

}  // namespace
}  // namespace pqv
