// The status bar while transfers run: the progress of an upload and of a
// download with the test as the instrument, the stop button, and several
// transfers at once.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <chrono>

#include "kinds/command_ids.h"
#include "app/frame_ui.h"
#include "app/testing/instrument_fixture.h"
#include "app/transfer_progress_pane.h"
#include "upload/point_code_upload.h"
#include "upload/send_thread.h"

namespace pqv::test {
namespace {

using namespace std::chrono_literals;

const char kUploadPrompt[] = "请先在全站仪上回车,然后在微机上回车!";
const char kDownloadPrompt[] = "请先在微机上回车,然后在全站仪上回车!";

// Thirty point codes: four TQX100 records.
std::string PointCodes() {
  std::string text;
  for (int i = 1; i <= 30; ++i) text += std::to_string(i) + ",CODE" + std::to_string(i) + "\r\n";
  return text;
}

class Progress : public InstrumentTest {
 protected:
  TransferProgressPane& Pane() { return *Frame().Ui().TransferPane(); }
  std::string PaneText() { return Pane().Text().toStdString(); }
  bool WaitForPane(const std::string& text) {
    return WaitFor([&] { return !Pane().isHidden() && PaneText() == text; });
  }

  void UseSettings(std::int32_t protocol, std::uint32_t delay, std::int32_t timeout) {
    CommSettings settings = View().Settings();
    settings.protocol = protocol;
    settings.delay = delay;
    settings.timeout = timeout;
    View().SetSettings(settings);
  }

  // Takes one TQX100 line off the wire, the event loop running meanwhile.
  std::string TakeTqx100Line() {
    std::string line;
    WaitFor([&] {
      line += Instrument().Read(1, 2ms);
      return line.size() >= 3 && line.compare(line.size() - 3, 3, "\x03\r\n") == 0;
    });
    return line;
  }

  // The echo of the first n records of an upload.
  static std::string Echo(const UploadJob& job, std::size_t n) {
    std::string echo;
    for (std::string_view record : RecordsToSend(job.buffer)) {
      if (n-- == 0) break;
      echo += std::string(record) + "\r\n";
    }
    return echo;
  }
};

TEST_F(Progress, TheStatusBarFollowsAnUploadRecordByRecord) {
  UseSettings(1, 800, 5);  // Ack/Nak: the test answers each line
  Load(PointCodes());
  const UploadJob job = BuildPointCodeUpload(PointCodes());
  ASSERT_EQ(RecordsToSend(job.buffer).size(), 4u);
  EXPECT_TRUE(Pane().isHidden());

  Send(cmd::kUploadTqx100PointCodes);
  // Shown at once; with Ack/Nak the time left waits for the instrument's pace.
  EXPECT_FALSE(Pane().isHidden());
  EXPECT_EQ(PaneText(), "上传中: 0/4 条记录");
  EXPECT_FALSE(Pane().Bar()->isHidden());
  EXPECT_EQ(Pane().Bar()->maximum(), 4);
  EXPECT_EQ(Pane().Bar()->value(), 0);
  EXPECT_FALSE(Pane().StopButton()->isHidden());
  EXPECT_EQ(Pane().StopButton()->text(), "停止");

  for (int sent = 1; sent <= 3; ++sent) {
    ASSERT_FALSE(TakeTqx100Line().empty());
    Instrument().Write("\x06\x06\x06");
    const std::string counted = "上传中: " + std::to_string(sent) + "/4 条记录";
    ASSERT_TRUE(WaitFor([&] { return PaneText().starts_with(counted); })) << PaneText();
    EXPECT_EQ(Pane().Bar()->value(), sent);
    EXPECT_EQ(PaneText() != counted, sent >= 2) << PaneText();  // ", 约剩 ..." from the second on
    EXPECT_EQ(Text(), Echo(job, static_cast<std::size_t>(sent)));
  }
  // Behind "通讯结束" the pane stands at the last record, not at the last poll.
  std::string at_end;
  int bar_at_end = -1;
  dialogs_.on_message = [&](const MessageBoxRequest& request) {
    if (request.text != QString::fromUtf8("通讯结束")) return;
    at_end = PaneText();
    bar_at_end = Pane().Bar()->value();
  };
  ASSERT_FALSE(TakeTqx100Line().empty());
  Instrument().Write("\x06\x06\x06");
  ASSERT_TRUE(WaitForMessage("通讯结束"));
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_TRUE(at_end.starts_with("上传中: 4/4 条记录")) << at_end;
  EXPECT_EQ(bar_at_end, 4);
  EXPECT_TRUE(WaitFor([&] { return Pane().isHidden(); }));
  EXPECT_EQ(Frame().Ui().MessageText(), "就绪");
  dialogs_.on_message = nullptr;
}

// A line that drops during a download: behind "通讯失败" the pane shows every
// line received, and the box says why, as the system put it, below.
TEST_F(Progress, ABrokenLineShowsTheLastCountAndTheSystemsReason) {
  UseSettings(0, 800, 60);
  std::string at_failure;
  dialogs_.on_message = [&](const MessageBoxRequest& request) {
    if (request.text == QString::fromUtf8("通讯失败")) at_failure = PaneText();
  };
  Send(cmd::kDownloadTqx250);
  ASSERT_TRUE(WaitForMessage(kDownloadPrompt));
  // Lines faster than the poll: the pane cannot have caught up by polling.
  Instrument().Write("A\r\nB\r\nC\r\n");
  ASSERT_TRUE(WaitFor([&] { return Text() == "A\r\nB\r\nC\r\n"; })) << Text();
  Instrument().HangUp();
  ASSERT_TRUE(WaitForMessage("通讯失败"));
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_TRUE(at_failure.starts_with("下传中: 3 行, 9 字节")) << at_failure;
  const MessageBoxRequest& failure = dialogs_.messages.back();
  ASSERT_EQ(failure.text, QString::fromUtf8("通讯失败"));
#ifndef _WIN32  // the relayed line under wine may end in a plain time-out
  EXPECT_TRUE(failure.detail.startsWith(QString::fromUtf8("系统信息: "))) << failure.detail.toStdString();
#endif
  dialogs_.on_message = nullptr;
}

TEST_F(Progress, WithoutAnswersTheTimeLeftComesFromTheLineDelay) {
  // A minute's delay; 136, 136, 136 and 75 bytes at 1200 baud, 8N1: 4:04 and a bit.
  UseSettings(0, 60000, 1);
  Load(PointCodes());
  Send(cmd::kUploadTqx100PointCodes);
  EXPECT_EQ(PaneText(), "上传中: 0/4 条记录, 约剩 4:05");
  ASSERT_FALSE(TakeTqx100Line().empty());

  // Stop ends the delay at once.
  auto start = std::chrono::steady_clock::now();
  Pane().StopButton()->click();
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_TRUE(Instrument().Read(1, 100ms).empty());  // no end marker
  EXPECT_EQ(dialogs_.Texts(), std::vector<std::string>{kUploadPrompt});
  EXPECT_EQ(Frame().Ui().MessageText(), "传输已停止");
  EXPECT_TRUE(WaitFor([&] { return Pane().isHidden(); }));
}

TEST_F(Progress, StopDuringAnUploadKeepsTheEchoAndSendsNothingMore) {
  UseSettings(1, 800, 60);  // the instrument falls silent after two records
  Load(PointCodes());
  const UploadJob job = BuildPointCodeUpload(PointCodes());
  Send(cmd::kUploadTqx100PointCodes);
  for (int i = 0; i < 2; ++i) {
    ASSERT_FALSE(TakeTqx100Line().empty());
    Instrument().Write("\x06\x06\x06");
  }
  ASSERT_TRUE(WaitFor([&] { return Text() == Echo(job, 2); })) << Text();
  ASSERT_FALSE(TakeTqx100Line().empty());  // the third waits for its answer

  auto start = std::chrono::steady_clock::now();
  Pane().StopButton()->click();
  EXPECT_EQ(Frame().Ui().MessageText(), "传输已停止");
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_TRUE(WaitFor([&] { return Pane().isHidden(); }));

  EXPECT_EQ(Text(), Echo(job, 2));
  EXPECT_EQ(dialogs_.Texts(), std::vector<std::string>{kUploadPrompt});  // no "通讯结束", no failure
  EXPECT_TRUE(Instrument().Read(1, 100ms).empty());  // no end marker
  EXPECT_TRUE(PortFree(Instrument().SlavePath()));
  EXPECT_EQ(Frame().Ui().MessageText(), "传输已停止");
}

TEST_F(Progress, TheStatusBarCountsADownloadsLinesBytesAndSecondsOfSilence) {
  UseSettings(0, 800, 5);
  Send(cmd::kDownloadTqx250);
  ASSERT_TRUE(WaitForMessage(kDownloadPrompt));
  EXPECT_FALSE(Pane().isHidden());
  EXPECT_TRUE(Pane().Bar()->isHidden());  // nothing to measure a download against
  EXPECT_TRUE(PaneText().starts_with("下传中: 0 行, 0 字节")) << PaneText();

  Instrument().Write("A\r\nBC\r\nD");
  ASSERT_TRUE(WaitFor([&] { return PaneText().starts_with("下传中: 2 行, 8 字节, 距上个字节 "); }))
      << PaneText();
  // A silent line counts up on its own, before the time-out ends the download.
  ASSERT_TRUE(WaitForPane("下传中: 2 行, 8 字节, 距上个字节 1 秒")) << PaneText();

  Instrument().Write("\x03");
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_TRUE(WaitFor([&] { return Pane().isHidden(); }));
  EXPECT_EQ(Text(), "A\r\nBC\r\nD");
  EXPECT_EQ(Frame().Ui().MessageText(), "就绪");
}

// While the time-out notice waits for the user, so does the download: its
// seconds of silence stop counting.
TEST_F(Progress, TheCountStandsStillBehindATimeOutNotice) {
  UseSettings(0, 800, 1);
  std::string at_notice;
  std::string after_a_while;
  dialogs_.on_message = [&](const MessageBoxRequest& request) {
    if (request.text != QString::fromUtf8("通讯超时")) return;
    at_notice = PaneText();
    // Longer than the poll's interval and than a second of the count.
    QTest::qWait(1300);
    after_a_while = PaneText();
  };
  Send(cmd::kDownloadTqx250);
  ASSERT_TRUE(WaitForMessage(kDownloadPrompt));
  Instrument().Write("A\r\n");
  ASSERT_TRUE(WaitForMessage("通讯超时"));
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_TRUE(at_notice.starts_with("下传中: 1 行, 3 字节")) << at_notice;
  EXPECT_EQ(after_a_while, at_notice);
  dialogs_.on_message = nullptr;
}

TEST_F(Progress, StopDuringADownloadKeepsEveryLine) {
  UseSettings(0, 800, 0);  // no time-out: only the stop button ends it
  Send(cmd::kDownloadTqx100);
  ASSERT_TRUE(WaitForMessage(kDownloadPrompt));
  Instrument().Write("A\r\nB\r\nC");
  ASSERT_TRUE(WaitFor([&] { return PaneText().starts_with("下传中: 2 行, 7 字节"); })) << PaneText();

  Pane().StopButton()->click();
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_EQ(Text(), "A\r\n\nB\r\n\nC");  // the line cut short too
  EXPECT_FALSE(View().isReadOnly());
  EXPECT_EQ(dialogs_.Texts(), std::vector<std::string>{kDownloadPrompt});
  EXPECT_TRUE(PortFree(Instrument().SlavePath()));
  EXPECT_EQ(Frame().Ui().MessageText(), "传输已停止");
  EXPECT_TRUE(WaitFor([&] { return Pane().isHidden(); }));
}

TEST_F(Progress, WithSeveralTransfersTheLatestIsShownAndStopStopsThemAll) {
  std::string reason;
  auto second = PseudoTerminal::Create(&reason);
  ASSERT_TRUE(second) << reason;
  ScopedEnv com2("PQV120_COM2", second->SlavePath().c_str());
  UseSettings(0, 800, 0);

  Send(cmd::kDownloadTqx250);  // on COM1
  ASSERT_TRUE(WaitForMessage(kDownloadPrompt));
  Instrument().Write("A\r\n");
  ASSERT_TRUE(WaitFor([&] { return PaneText().starts_with("下传中: 1 行, 3 字节"); })) << PaneText();

  CommSettings settings = View().Settings();
  settings.port = 1;
  View().SetSettings(settings);
  dialogs_.answers = {MessageAnswer::kYes};  // the first download's text is unsaved
  Send(cmd::kDownloadPqv900);  // on COM2
  ASSERT_TRUE(WaitFor([&] { return PaneText().starts_with("下传中: 0 行, 0 字节"); })) << PaneText();
  EXPECT_TRUE(PaneText().ends_with(" (共 2 个传输)")) << PaneText();
  second->Write("XYZ\r\n");
  ASSERT_TRUE(WaitFor([&] { return PaneText().starts_with("下传中: 1 行, 5 字节"); })) << PaneText();

  // When the latest ends, the one before it is shown again.
  second->Write("\x04");
  ASSERT_TRUE(WaitFor([&] { return View().RunningTransfers() == 1; }));
  ASSERT_TRUE(WaitFor([&] { return PaneText().starts_with("下传中: 1 行, 3 字节"); })) << PaneText();
  EXPECT_EQ(PaneText().find("个传输"), std::string::npos) << PaneText();

  // A third transfer, and then the stop button stops both.
  dialogs_.answers = {MessageAnswer::kYes};
  Send(cmd::kDownloadPqv900);
  ASSERT_TRUE(WaitFor([&] { return View().RunningTransfers() == 2; }));
  Pane().StopButton()->click();
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_TRUE(WaitFor([&] { return Pane().isHidden(); }));
  EXPECT_TRUE(PortFree(Instrument().SlavePath()));
  EXPECT_TRUE(PortFree(second->SlavePath()));
  for (const std::string& text : dialogs_.Texts()) {
    EXPECT_TRUE(text == kDownloadPrompt || text == "文本尚未存盘,是否继续?") << text;
  }
}

}  // namespace
}  // namespace pqv::test
