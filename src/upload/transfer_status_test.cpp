/*
 * Checks the progress texts, the line time and the time estimates against exact values. A clock
 * moved by hand replaces the real one, so elapsed times are exact and no test has to wait. Where a
 * hook is used, moving the clock before or after the call decides whether the time counts towards
 * the pace or as time since the latest report.
 */
#include "upload/transfer_status.h"

#include <gtest/gtest.h>

namespace pqv {
namespace {

using namespace std::chrono_literals;
using Clock = TransferStatus::Clock;

TEST(ProgressTexts, UploadAndDownload) {
  EXPECT_EQ(UploadProgressText(12, 40, 23s), "上传中: 12/40 条记录, 约剩 0:23");
  EXPECT_EQ(UploadProgressText(0, 5, std::nullopt), "上传中: 0/5 条记录");
  EXPECT_EQ(UploadProgressText(5, 5, 0s), "上传中: 5/5 条记录, 约剩 0:00");
  // The pairs sit on both sides of each change of form: hours appear only from 3600 s on, and 100
  // hours are not cut to two digits.
  const std::pair<std::chrono::seconds, const char*> durations[] = {
      {59s, "0:59"}, {60s, "1:00"}, {605s, "10:05"}, {3599s, "59:59"}, {3600s, "1:00:00"},
      {3725s, "1:02:05"}, {100 * 3600s + 61s, "100:01:01"},
  };
  for (const auto& [left, shown] : durations) {
    EXPECT_EQ(UploadProgressText(1, 2, left), std::string("上传中: 1/2 条记录, 约剩 ") + shown);
  }

  EXPECT_EQ(DownloadProgressText(35, 4120, 3s), "下传中: 35 行, 4120 字节, 距上个字节 3 秒");
  EXPECT_EQ(DownloadProgressText(0, 0, 7s), "下传中: 0 行, 0 字节, 已等待 7 秒");
  EXPECT_EQ(DownloadProgressText(0, 0, std::nullopt), "下传中: 0 行, 0 字节");
  EXPECT_EQ(DownloadProgressText(0, 12, 0s), "下传中: 0 行, 12 字节, 距上个字节 0 秒");
}

// The arguments are the codes CommSettings stores, not the line's real values: baudrate 3 selects
// 9600, bytesize 1 selects 8 data bits and stopbits 1 selects two stop bits. Only the delay is a
// plain number, in milliseconds.
CommSettings Line(std::int32_t baudrate, std::int32_t bytesize, std::int32_t parity,
                  std::int32_t stopbits, std::uint32_t delay) {
  CommSettings settings;
  settings.baudrate = baudrate;
  settings.bytesize = bytesize;
  settings.parity = parity;
  settings.stopbits = stopbits;
  settings.delay = delay;
  return settings;
}

TEST(UnansweredLineTime, BytesWithAllTheirBitsAtTheBaudRateThenTheDelay) {
  struct Case {
    double bytes;
    CommSettings settings;
    std::chrono::milliseconds time;
  };
  // In the first case 96 bytes of ten bits are 960 bits, 100 ms at 9600 baud, and the delay of 800
  // ms makes 900.
  const Case cases[] = {
      {96, Line(3, 1, 0, 0, 800), 900ms},    // 9600 baud, 8N1: ten bits a byte
      {120, Line(0, 0, 2, 1, 0), 1100ms},    // 1200 baud, 7E2: eleven bits
      {120, Line(0, 1, 1, 0, 0), 1100ms},    // 8O1
      {120, Line(99, 1, 0, 0, 5), 1005ms},   // an unknown rate is 1200 baud
      {1152, Line(7, 1, 0, 0, 0), 100ms},    // 115200 baud
      {0, Line(3, 1, 0, 0, 250), 250ms},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnansweredLineTime(c.bytes, c.settings), c.time) << c.bytes << " bytes";
  }
}

// A clock the test moves by hand.
struct FakeClock {
  Clock::time_point now{};
  TransferStatus::Now Function() {
    // The function refers to this object, so the clock must outlive the status that holds the
    // function, and moving it takes effect at once.
    return [this] { return now; };
  }
};

UploadJob Records(std::size_t count, std::size_t size, std::uint16_t mode) {
  UploadJob job;
  job.mode = mode;
  for (std::size_t i = 0; i < count; ++i) job.buffer += std::string(size, 'R') + kRecordSeparator;
  // Text after the last separator is no record. If it were counted, the totals expected below
  // would be one too high.
  job.buffer += "not sent";
  return job;
}

TEST(TransferStatus, UploadWithoutAnswersCountsDownFromTheLineTime) {
  FakeClock clock;
  // 88 bytes and CR LF at 9600 baud, 8N1: 94 ms, and the delay: 1 s a record.
  TransferStatus status(Records(4, 88, 2), clock.Function());
  const CommSettings settings = Line(3, 1, 0, 0, 906);
  EXPECT_EQ(status.Report(settings), (ProgressReport{"上传中: 0/4 条记录, 约剩 0:04", 0, 4}));

  UploadProgress hook = status.UploadHook();
  clock.now += 1s;
  hook(1, 4);
  EXPECT_EQ(status.Report(settings).text, "上传中: 1/4 条记录, 约剩 0:03");
  clock.now += 500ms;
  EXPECT_EQ(status.Report(settings).text, "上传中: 1/4 条记录, 约剩 0:03");  // 2.5 s, rounded up
  clock.now += 400ms;
  // 900 ms have passed since the report, so 2.1 s remain and still round up to 3.
  EXPECT_EQ(status.Report(settings).text, "上传中: 1/4 条记录, 约剩 0:03");
  // A record that takes longer than it should holds the others back.
  clock.now += 10s;
  // 10.9 s have passed, but at most one record's second is taken off: 3 - 1 = 2.
  EXPECT_EQ(status.Report(settings).text, "上传中: 1/4 条记录, 约剩 0:02");
  // The delay as it stands now counts.
  EXPECT_EQ(status.Report(Line(3, 1, 0, 0, 1906)).text, "上传中: 1/4 条记录, 约剩 0:04");

  // With no records left, the second that passes after this report is not taken off, so the time
  // stays at zero.
  hook(4, 4);
  clock.now += 1s;
  EXPECT_EQ(status.Report(settings), (ProgressReport{"上传中: 4/4 条记录, 约剩 0:00", 4, 4}));
}

TEST(TransferStatus, UploadFramingOfTheModeCountsOnTheLine) {
  FakeClock clock;
  // 1200 baud, 8N1, no delay: 120 bytes a second.
  const CommSettings settings = Line(0, 1, 0, 0, 0);
  TransferStatus tqx100(Records(30, 112, 1), clock.Function());  // and eight bytes of framing
  TransferStatus tqx250(Records(30, 112, 2), clock.Function());  // and CR LF: 0.95 s a record
  // 112 + 8 = 120 bytes take 1 s, so 30 records take 30 s. With CR LF alone it is 30 times 0.95 =
  // 28.5 s, rounded up to 29.
  EXPECT_EQ(tqx100.Report(settings).text, "上传中: 0/30 条记录, 约剩 0:30");
  EXPECT_EQ(tqx250.Report(settings).text, "上传中: 0/30 条记录, 约剩 0:29");

  // The buffer holds only the unsent tail. The time is still shown, as zero, because without
  // answers it does not depend on a report.
  TransferStatus empty(Records(0, 10, 1), clock.Function());
  EXPECT_EQ(empty.Report(settings), (ProgressReport{"上传中: 0/0 条记录, 约剩 0:00", 0, 0}));
}

TEST(TransferStatus, UploadWithAckNakTakesThePaceOfTheInstrument) {
  FakeClock clock;
  CommSettings settings = Line(3, 1, 0, 0, 800);
  // Protocol 1 selects Ack/Nak, so the baud rate and the delay of 800 ms must not affect the times
  // below.
  settings.protocol = 1;
  TransferStatus status(Records(10, 50, 1), clock.Function());
  UploadProgress hook = status.UploadHook();
  EXPECT_EQ(status.Report(settings).text, "上传中: 0/10 条记录");
  clock.now += 30s;  // the prompt, the header and the first record
  // This report sets the baseline; the 30 s before it must not slow the pace.
  hook(1, 10);
  EXPECT_EQ(status.Report(settings).text, "上传中: 1/10 条记录");  // no pace yet
  clock.now += 3s;
  hook(2, 10);
  clock.now += 1s;
  hook(3, 10);  // two records in 4 s
  // 4 s for two records is 2 s each, and seven are left: 14 s.
  EXPECT_EQ(status.Report(settings).text, "上传中: 3/10 条记录, 约剩 0:14");
  clock.now += 1500ms;
  // 14 - 1.5 = 12.5 s, rounded up to 13.
  EXPECT_EQ(status.Report(settings).text, "上传中: 3/10 条记录, 约剩 0:13");
}

TEST(TransferStatus, DownloadShowsTheSecondsSinceTheLastByte) {
  FakeClock clock;
  TransferStatus status(clock.Function());
  EXPECT_EQ(status.Report({}), (ProgressReport{"下传中: 0 行, 0 字节", 0, 0}));

  ReceiveProgress hook = status.DownloadHook();
  hook(0, 0);  // reading begins
  clock.now += 2900ms;
  EXPECT_EQ(status.Report({}).text, "下传中: 0 行, 0 字节, 已等待 2 秒");
  // Two reports at the same moment: the second replaces the counts of the first and does not add
  // to them.
  hook(0, 1);
  hook(1, 4120);
  // The next two steps test the edge of a second: 999 ms still shows 0, and one millisecond more
  // shows 1.
  clock.now += 999ms;
  EXPECT_EQ(status.Report({}).text, "下传中: 1 行, 4120 字节, 距上个字节 0 秒");
  clock.now += 1ms;
  EXPECT_EQ(status.Report({}).text, "下传中: 1 行, 4120 字节, 距上个字节 1 秒");
  clock.now += 59s;
  // Quiet time stays in plain seconds, so 60 is not turned into minutes.
  EXPECT_EQ(status.Report({}), (ProgressReport{"下传中: 1 行, 4120 字节, 距上个字节 60 秒", 0, 0}));
}

}  // namespace
}  // namespace pqv
