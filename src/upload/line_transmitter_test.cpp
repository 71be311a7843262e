#include "upload/line_transmitter.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "serial/comm_port_setup.h"
#include "upload/testing/instrument_line.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;
using Notices = std::vector<std::string>;

const std::string kNak3 = "\x15\r\n";
const std::string kAck3 = "\x06\r\n";

class TransmitterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(line_.Ready()) << line_.Reason();
    host_.settings.timeout = 1;
    host_.settings.delay = 5;
    port_ = OpenCommPort(host_, cancel_);
    ASSERT_TRUE(port_);
  }

  // Sends the record on a thread of its own, as the send thread would.
  std::future<bool> Send(std::uint16_t mode, std::string record) {
    return std::async(std::launch::async, [this, mode, record] {
      return SendRecord(UploadLine{*port_, host_, cancel_, mode}, record, counter_);
    });
  }
  void UseProtocol(int protocol) { host_.settings.protocol = protocol; }

  test::InstrumentLine line_;
  test::RecordingHost host_;
  CancelToken cancel_;
  std::unique_ptr<SerialPort> port_;
  std::int32_t counter_ = 0;
};

TEST_F(TransmitterTest, EveryModeAndProtocolPutsTheLineOnTheWireAsTheInstrumentReadsIt) {
  struct Case {
    std::uint16_t mode;
    int protocol;
    std::string record;
    std::int32_t counter;
    std::string wire;
    std::string answer;  // empty: the instrument is not asked
  } cases[] = {
      {1, 0, "abc", 0, "\x02" "abc0080" "\x03\r\n", ""},
      {1, 1, "abc", 0, "\x02" "abc0080" "\x03\r\n", kAck3},
      {1, 0, "abc", 9, "\x02" "abc9089" "\x03\r\n", ""},
      {1, 0, "abc", 10, "\x02" "abc0080" "\x03\r\n", ""},  // the eleventh record
      {1, 0, "\xF8", 1, "\x02" "\xF8" "1-55" "\x03\r\n", ""},
      {1, 0, "\xCB", 0, "\x02" "\xCB" "0" "0-5" "\x03\r\n", ""},  // 0xCB ^ '0' is -5
      {1, 1, "\xB2", 2, "\x02" "\xB2" "2-128" "\x03\r\n", kAck3},
      {2, 0, "abc", 0, "abc\r\n", ""},
      {2, 1, "abc", 0, "abc,R\r\n", "\x06"},
      {2, 1, "jj", 0, std::string("jj,\0\r\n", 6), "\x06"},  // a sum of 0 goes out too
      {3, 0, "abc", 0, "abc\r\n", ""},
      {3, 1, "abc", 0, "abc\r\n", ""},  // the PQV900 is never asked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " protocol " << c.protocol << " "
                                    << c.record);
    UseProtocol(c.protocol);
    counter_ = c.counter;
    auto start = std::chrono::steady_clock::now();
    auto sent = Send(c.mode, c.record);
    EXPECT_EQ(line_.Take(c.wire.size()), c.wire);
    line_.Answer(c.answer);
    ASSERT_EQ(sent.wait_for(1s), std::future_status::ready);
    EXPECT_TRUE(sent.get());
    if (c.answer.empty()) {
      EXPECT_GE(std::chrono::steady_clock::now() - start, 5ms);  // the line delay
    }
    EXPECT_EQ(counter_, c.mode == 1 ? c.counter + 1 : c.counter);
    EXPECT_EQ(line_.Rest(), "");
  }
  EXPECT_EQ(host_.Notices(), Notices{});
}

TEST_F(TransmitterTest, AnAnswerEndsTheLineWithoutTheDelay) {
  host_.settings.delay = 1000;
  UseProtocol(1);
  const std::uint16_t modes[] = {1, 2};
  for (std::uint16_t mode : modes) {
    auto sent = Send(mode, "abc");
    EXPECT_EQ(line_.Take(mode == 1 ? 11 : 7).size(), mode == 1 ? 11u : 7u);
    line_.Answer(mode == 1 ? kAck3 : "\x06");
    ASSERT_EQ(sent.wait_for(300ms), std::future_status::ready) << mode;
    EXPECT_TRUE(sent.get());
  }
}

TEST_F(TransmitterTest, Tqx100RepeatsTheSameBytesUntilItIsAcknowledged) {
  UseProtocol(1);
  counter_ = 4;
  const std::string wire = "\x02" "abc4084" "\x03\r\n";
  auto sent = Send(1, "abc");
  EXPECT_EQ(line_.Take(wire.size()), wire);
  line_.Answer(kNak3);
  EXPECT_EQ(line_.Take(wire.size()), wire);
  line_.Answer("?\x06\x06");  // only the first byte counts
  EXPECT_EQ(line_.Take(wire.size()), wire);
  line_.Answer("\x06??");
  ASSERT_EQ(sent.wait_for(1s), std::future_status::ready);
  EXPECT_TRUE(sent.get());
  EXPECT_EQ(counter_, 5);
  EXPECT_EQ(line_.Rest(), "");
  EXPECT_EQ(host_.Notices(), Notices{});
}

TEST_F(TransmitterTest, LongRecordsGoOutWhole) {
  const std::string record(600, 'x');
  struct Case { std::uint16_t mode; int protocol; std::string wire; std::string answer; } cases[] = {
      {1, 1, "\x02" + record + "0048" "\x03\r\n", kAck3},  // an even count of x, then the digit 0
      {2, 1, record + ",l\r\n", "\x06"},                   // (600 * 'x' + ',') % 256 is 'l'
      {3, 0, record + "\r\n", ""},
  };
  for (const Case& c : cases) {
    UseProtocol(c.protocol);
    counter_ = 0;
    auto sent = Send(c.mode, record);
    EXPECT_EQ(line_.Take(c.wire.size()), c.wire) << c.mode;
    line_.Answer(c.answer);
    ASSERT_EQ(sent.wait_for(1s), std::future_status::ready);
    EXPECT_TRUE(sent.get());
  }
}

struct Failure {
  const char* name;
  std::uint16_t mode;
  std::string answer;
  std::string message;
};

void PrintTo(const Failure& failure, std::ostream* out) { *out << failure.name; }

class TransmitterFailureTest : public TransmitterTest,
                               public ::testing::WithParamInterface<Failure> {};

TEST_P(TransmitterFailureTest, StopsTheUploadWithItsMessage) {
  const Failure& f = GetParam();
  UseProtocol(1);
  const std::string wire = f.mode == 1 ? "\x02" "abc0080" "\x03\r\n" : "abc,R\r\n";
  auto sent = Send(f.mode, "abc");
  EXPECT_EQ(line_.Take(wire.size()), wire);
  line_.Answer(f.answer);
  ASSERT_EQ(sent.wait_for(2s), std::future_status::ready);
  EXPECT_FALSE(sent.get());
  EXPECT_EQ(host_.Notices(), Notices{f.message});
  EXPECT_EQ(line_.Rest(), "");  // not repeated
}

INSTANTIATE_TEST_SUITE_P(
    Answers, TransmitterFailureTest,
    ::testing::Values(Failure{"Tqx100TwoBytesAckFirst", 1, "\x06\r", "没收到应答信息"},
                      Failure{"Tqx100Silence", 1, "", "没收到应答信息"},
                      Failure{"Tqx250Silence", 2, "", "没收到应答信息"},
                      Failure{"Tqx250Nak", 2, "\x15", "校验信息不正确"}),
    [](const ::testing::TestParamInfo<Failure>& failure) { return std::string(failure.param.name); });

TEST_F(TransmitterTest, AFailingReadIsReportedAsNoAnswerAtAll) {
  // The line drops after the record went out, while its answer is awaited.
  port_.reset();
  UseProtocol(1);
  const std::uint16_t modes[] = {1, 2};
  for (std::uint16_t mode : modes) {
    test::InstrumentLine line;
    ASSERT_TRUE(line.Ready()) << line.Reason();
    auto port = OpenCommPort(host_, cancel_);
    ASSERT_TRUE(port);
    auto sent = std::async(std::launch::async, [&] {
      return SendRecord(UploadLine{*port, host_, cancel_, mode}, "abc", counter_);
    });
    EXPECT_EQ(line.Take(mode == 1 ? 11 : 7).size(), mode == 1 ? 11u : 7u);
    // The program sees the line leave its port a moment after the instrument
    // has it (on Windows the drain looks every few milliseconds): the cable
    // is pulled once the program waits for the answer, well inside the
    // second of its read time-out.
    std::this_thread::sleep_for(300ms);
    line.HangUp();
    ASSERT_EQ(sent.wait_for(2s), std::future_status::ready);
    EXPECT_FALSE(sent.get());
  }
  EXPECT_EQ(host_.Notices(), (Notices{"没收到返回信息", "没收到返回信息"}));
}

// Every mode and protocol: a line the instrument cannot take (it reads
// nothing, or the line dropped) ends the upload with "通讯失败" within the
// time-out, and nothing says the record went out.
TEST_F(TransmitterTest, AWriteThatFailsOrCannotDrainStopsTheUpload) {
  port_.reset();
  struct Case { std::uint16_t mode; int protocol; } cases[] = {{1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}};
  for (bool hang_up : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << c.mode << " protocol " << c.protocol
                                      << (hang_up ? " hang-up" : " stall"));
      UseProtocol(c.protocol);
      test::InstrumentLine line;
      ASSERT_TRUE(line.Ready()) << line.Reason();
      auto port = OpenCommPort(host_, cancel_);
      ASSERT_TRUE(port);
      if (hang_up) {
        line.HangUp();
      } else {
        line.Stall();
      }
      auto start = std::chrono::steady_clock::now();
      bool went_out = true;
      auto sent = std::async(std::launch::async, [&] {
        return SendRecord(UploadLine{*port, host_, cancel_, c.mode}, "abc", counter_, &went_out);
      });
      ASSERT_EQ(sent.wait_for(3s), std::future_status::ready);
      EXPECT_FALSE(sent.get());
      EXPECT_FALSE(went_out);
      if (!hang_up) {
        EXPECT_GE(std::chrono::steady_clock::now() - start, 990ms);  // the time-out
      }
    }
  }
  EXPECT_EQ(host_.Notices(), Notices(10, "通讯失败"));
}

TEST_F(TransmitterTest, BytesWaitingBeforeALineAreNoAnswerToIt) {
  UseProtocol(1);
  // Stray acknowledgements wait in the line; the instrument refuses the line.
  line_.Stray(kAck3 + kAck3);
  const std::string wire = "\x02" "abc0080" "\x03\r\n";
  auto sent = Send(1, "abc");
  EXPECT_EQ(line_.Take(wire.size()), wire);
  line_.Answer(kNak3);
  EXPECT_EQ(line_.Take(wire.size()), wire);  // repeated, not taken as accepted
  line_.Answer(kAck3);
  ASSERT_EQ(sent.wait_for(1s), std::future_status::ready);
  EXPECT_TRUE(sent.get());

  line_.Stray("\x06");
  auto refused = Send(2, "abc");
  EXPECT_EQ(line_.Take(7), "abc,R\r\n");
  line_.Answer("\x15");
  ASSERT_EQ(refused.wait_for(1s), std::future_status::ready);
  EXPECT_FALSE(refused.get());
  EXPECT_EQ(host_.Notices(), Notices{"校验信息不正确"});
}

TEST_F(TransmitterTest, StrayBytesInTheAnswersDoNotPutTheLineOutOfStep) {
  UseProtocol(1);
  // A stray byte before the ACK: the answer read is no ACK and the line is
  // repeated; the rest of the noisy answer is not read as the repeat's answer.
  const std::string first = "\x02" "abc0080" "\x03\r\n";
  auto sent = Send(1, "abc");
  EXPECT_EQ(line_.Take(first.size()), first);
  line_.Answer("\x7f" + kAck3);
  EXPECT_EQ(line_.Take(first.size()), first);
  line_.Answer(kAck3);
  ASSERT_EQ(sent.wait_for(1s), std::future_status::ready);
  EXPECT_TRUE(sent.get());

  // A stray byte inside the ACK's answer: accepted, and what is left of it is
  // not read as the answer to the next line.
  const std::string second = "\x02" "abc1081" "\x03\r\n";
  sent = Send(1, "abc");
  EXPECT_EQ(line_.Take(second.size()), second);
  line_.Answer("\x06\x7f\r\n");
  ASSERT_EQ(sent.wait_for(1s), std::future_status::ready);
  EXPECT_TRUE(sent.get());
  const std::string third = "\x02" "abc2082" "\x03\r\n";
  sent = Send(1, "abc");
  EXPECT_EQ(line_.Take(third.size()), third);
  line_.Answer(kNak3);
  EXPECT_EQ(line_.Take(third.size()), third);
  line_.Answer(kAck3);
  ASSERT_EQ(sent.wait_for(1s), std::future_status::ready);
  EXPECT_TRUE(sent.get());
  EXPECT_EQ(line_.Rest(), "");
  EXPECT_EQ(host_.Notices(), Notices{});
}

TEST_F(TransmitterTest, Tqx100LineRefusedAgainAndAgainEndsTheUpload) {
  UseProtocol(1);
  const std::string wire = "\x02" "abc0080" "\x03\r\n";
  auto sent = Send(1, "abc");
  for (int i = 0; i < kMostRefusalsOfALine; ++i) {
    EXPECT_EQ(line_.Take(wire.size()), wire) << i;
    line_.Answer(kNak3);
  }
  ASSERT_EQ(sent.wait_for(1s), std::future_status::ready);
  EXPECT_FALSE(sent.get());
  EXPECT_EQ(line_.Rest(), "");
  EXPECT_EQ(host_.Notices(), Notices{"校验信息不正确"});
}

TEST_F(TransmitterTest, ALineWrittenWholeWentOutEvenWhenItsDelayIsCancelled) {
  host_.settings.delay = 5000;
  bool went_out = false;
  auto sent = std::async(std::launch::async, [&] {
    return SendRecord(UploadLine{*port_, host_, cancel_, 1}, "abc", counter_, &went_out);
  });
  EXPECT_EQ(line_.Take(11).size(), 11u);
  cancel_.Cancel();
  ASSERT_EQ(sent.wait_for(500ms), std::future_status::ready);
  EXPECT_FALSE(sent.get());
  EXPECT_TRUE(went_out);
  EXPECT_EQ(host_.Notices(), Notices{});
}

TEST_F(TransmitterTest, CancelEndsTheAnswerWaitAndTheDelayWithoutAMessage) {
  port_.reset();
  for (int protocol : {1, 0}) {
    UseProtocol(protocol);
    host_.settings.delay = 5000;
    CancelToken cancel;
    auto port = OpenCommPort(host_, cancel);
    ASSERT_TRUE(port);
    auto sent = std::async(std::launch::async, [&] {
      return SendRecord(UploadLine{*port, host_, cancel, 1}, "abc", counter_);
    });
    EXPECT_EQ(line_.Take(11).size(), 11u);
    cancel.Cancel();
    ASSERT_EQ(sent.wait_for(500ms), std::future_status::ready) << protocol;
    EXPECT_FALSE(sent.get());
  }
  EXPECT_EQ(host_.Notices(), Notices{});
  EXPECT_EQ(line_.Rest(), "");
}

}  // namespace
}  // namespace pqv
