// The UART model the pacing tests rest on behaves as a real port does.
#include <gtest/gtest.h>

#include <thread>

#include "serial/testing/test_host.h"
#include "serial/testing/uart_line.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;
using Clock = test::UartLine::Clock;

// Opens a modelled port on a fresh line for each test. The host's settings must be filled in
// before the opener runs, because it reads them once at that moment. port_ is declared last so
// that it is destroyed first: its destructor still uses the cancel token.
class UartModel : public ::testing::Test {
 protected:
  UartModel() {
    host_.settings.baudrate = 0;  // 1200 baud: 8.3 ms a byte
    host_.settings.timeout = 1;
    port_ = test::OpenUart(line_)(host_, cancel_);
  }
  test::UartPort& Port() { return static_cast<test::UartPort&>(*port_); }

  std::shared_ptr<test::UartLine> line_ = std::make_shared<test::UartLine>();
  test::RecordingHost host_;
  CancelToken cancel_;
  std::unique_ptr<CommPort> port_;
};

TEST_F(UartModel, WhatIsWrittenLeavesTenBitTimesAByteAndDrainWaitsForTheLast) {
  const Clock::duration byte_time = test::UartLine::ByteTime(1200);
  const Clock::time_point start = Clock::now();
  ASSERT_TRUE(port_->Write("0123456789ab", 12));
  // More than 9 of 12 queued means at most two bytes have left, so this must run within 25 ms of
  // the write.
  EXPECT_GT(Port().Queued(), 9u);  // taken at once, gone out hardly at all
  EXPECT_LT(line_->Arrived().size(), 3u);
  ASSERT_TRUE(port_->Drain());
  EXPECT_GE(Clock::now() - start, 12 * byte_time);
  EXPECT_EQ(Port().Queued(), 0u);
  const auto arrived = line_->Arrived();
  ASSERT_EQ(arrived.size(), 12u);
  EXPECT_GE(arrived.front().at - start, byte_time);
  for (std::size_t i = 1; i < arrived.size(); ++i) {
    EXPECT_GE(arrived[i].at - arrived[i - 1].at, byte_time - 1us) << i;
  }
  EXPECT_EQ(line_->Baud(), 1200u);
}

TEST_F(UartModel, ClosingThrowsAwayWhatHasNotLeft) {
  ASSERT_TRUE(port_->Write(std::string(120, 'x').data(), 120));  // a second on the wire
  std::this_thread::sleep_for(100ms);
  const std::size_t dropped = port_->DiscardOutput();
  const std::size_t left = line_->Arrived().size();
  // About 12 bytes leave in the 100 ms. The sum is exact because discarding cuts the queue to the
  // bytes already gone, so none can leave between the two calls.
  EXPECT_EQ(left + dropped, 120u);
  EXPECT_GT(dropped, 90u);
  ASSERT_TRUE(port_->Write(std::string(30, 'y').data(), 30));
  // The destructor discards the queue; the 30 bytes would have needed 250 ms.
  port_.reset();  // closed long before those had all left
  const std::size_t at_close = line_->Arrived().size();
  EXPECT_LT(at_close, left + 30);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(line_->Arrived().size(), at_close);
}

TEST_F(UartModel, AnswersArriveAtTheSamePaceAndAReadTimesOut) {
  line_->Answer("abc");
  char got[4] = {};
  std::size_t n = 0;
  const Clock::time_point start = Clock::now();
  ASSERT_TRUE(port_->Read(got, 3, &n));
  EXPECT_EQ(std::string(got, n), "abc");
  // Three bytes take 25 ms, but counted from Answer(), which ran before start was taken, hence the
  // bound of two byte times.
  EXPECT_GE(Clock::now() - start, 2 * test::UartLine::ByteTime(1200));
  // A time-out counts as success with no bytes; false is kept for an interrupted port.
  ASSERT_TRUE(port_->Read(got, 1, &n));
  EXPECT_EQ(n, 0u);  // the second of the read time-out ran out
  EXPECT_GE(Clock::now() - start, 990ms);
}

TEST_F(UartModel, AStopInterruptsADrainAndAWaitingRead) {
  ASSERT_TRUE(port_->Write(std::string(60, 'x').data(), 60));  // half a second
  std::thread stop([this] {
    std::this_thread::sleep_for(50ms);
    cancel_.Cancel();
  });
  const Clock::time_point start = Clock::now();
  EXPECT_FALSE(port_->Drain());
  EXPECT_LT(Clock::now() - start, 300ms);
  stop.join();
  char byte = 0;
  std::size_t n = 0;
  // The port stays interrupted, so later reads and writes fail at once.
  EXPECT_FALSE(port_->Read(&byte, 1, &n));
  EXPECT_FALSE(port_->Write("x", 1));
}

}  // namespace
}  // namespace pqv
