// The upload commands sent by identifier, with the test as the instrument on
// a pseudo-terminal: what each command prepares, what goes on the wire, what
// the window echoes, and closing the program while an upload waits.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>
#include <tuple>

#include "kinds/command_ids.h"
#include "app/testing/instrument_fixture.h"
#include "upload/alignment_upload.h"
#include "upload/feature_code_upload.h"
#include "upload/point_code_upload.h"
#include "upload/pqv900_coordinate_upload.h"
#include "upload/prepare_upload.h"
#include "upload/send_thread.h"
#include "upload/tqx100_coordinate_upload.h"
#include "upload/tqx250_coordinate_upload.h"

namespace pqv::test {
namespace {

using namespace std::chrono_literals;

using Uploads = InstrumentTest;

// The two messages of an upload that goes well, in this order; tests compare the whole list of
// messages, so an extra one fails them too.
const char kPrompt[] = "请先在全站仪上回车,然后在微机上回车!";
const char kDone[] = "通讯结束";

// ORTIQ coordinate lines, which every builder makes records of in its own way.
const std::string kCoordinates =
    "P1,C1,100.000,200.000,10.000\r\nP2,C2,101.500,201.500,11.000\r\n";

// Builds the expected job by calling the builder directly on the same text, then compares what the
// command prepared, sent and echoed with it. What is tested is thus the way from a command to its
// builder and on to the wire, not the layout of the records.
TEST_F(Uploads, EachUploadSendsAndEchoesTheRecordsOfItsBuilder) {
  struct Upload {
    int id;
    UploadBuilder build;
  };
  const Upload uploads[] = {
      {cmd::kUploadTqx100Coordinates, BuildTqx100CoordinateUpload},
      {cmd::kUploadTqx250Coordinates, BuildTqx250CoordinateUpload},
      {cmd::kUploadPqv900Coordinates, BuildPqv900CoordinateUpload},
      {cmd::kUploadTqx100PointCodes, BuildPointCodeUpload},
      {cmd::kUploadFeatureCodes, BuildFeatureCodeUpload},
      {cmd::kUploadAlignment, BuildAlignmentUpload},
  };
  // Text, mode and flag taken together must differ between the commands: were two alike, a command
  // wired to the wrong builder could pass the checks in the loop.
  std::set<std::tuple<std::string, int, int>> prepared;  // what each command prepared
  for (const Upload& upload : uploads) {
    Load(kCoordinates);
    dialogs_.messages.clear();
    UploadJob expected = upload.build(kCoordinates, nullptr);
    Send(upload.id);
    EXPECT_EQ(View().UploadBuffer(), expected.buffer) << upload.id;
    EXPECT_EQ(View().TransferMode(), expected.mode) << upload.id;
    EXPECT_EQ(View().HeaderFlag(), expected.header_flag) << upload.id;
    prepared.insert({expected.buffer, expected.mode, expected.header_flag});

    // Asserted, not expected: a transfer still running would mix its messages and bytes into the
    // next command's turn.
    ASSERT_TRUE(WaitForMessage(kDone)) << upload.id;
    ASSERT_TRUE(WaitUntilIdle()) << upload.id;
    EXPECT_EQ(dialogs_.Texts(), (std::vector<std::string>{kPrompt, kDone})) << upload.id;

    std::string echo;
    std::string wire = Instrument().Read(std::size_t(1) << 20, 50ms);
    std::size_t at = 0;
    for (std::string_view record : RecordsToSend(expected.buffer)) {
      echo += std::string(record) + "\r\n";
      // Each search starts where the last record was found, so the records must come in order,
      // while bytes between them are let through. Once one is missing, at is npos and the later
      // searches fail as well.
      at = wire.find(record, at);
      EXPECT_NE(at, std::string::npos) << upload.id << " did not send " << record;
    }
    // An empty buffer would make the loop above check nothing and still pass.
    EXPECT_FALSE(echo.empty()) << upload.id;
    EXPECT_EQ(Text(), echo) << upload.id;
    EXPECT_TRUE(Doc().IsModified()) << upload.id;
  }
  EXPECT_EQ(prepared.size(), std::size(uploads)) << "two commands prepare the same upload";
}

// A first upload runs to its end to leave a known buffer, mode and flag; the refused second one
// must change none of them.
TEST_F(Uploads, NoToTheUnsavedTextQuestionLeavesEverythingAsItWas) {
  Load(kCoordinates);
  Send(cmd::kUploadAlignment);
  ASSERT_TRUE(WaitForMessage(kDone));
  ASSERT_TRUE(WaitUntilIdle());
  // Takes the first upload's bytes off the line, or the last check would find them and blame the
  // refused command.
  Instrument().Read(std::size_t(1) << 20, 20ms);
  const std::string buffer = View().UploadBuffer();

  View().Window().SetText(kCoordinates);  // modified
  dialogs_.messages.clear();
  dialogs_.answers = {MessageAnswer::kNo};
  Send(cmd::kUploadTqx100Coordinates);
  EXPECT_EQ(dialogs_.Texts(), std::vector<std::string>{"文本尚未存盘,是否继续?"});
  EXPECT_EQ(View().UploadBuffer(), buffer);
  EXPECT_EQ(View().TransferMode(), 3);
  EXPECT_EQ(View().HeaderFlag(), 0);
  EXPECT_EQ(View().RunningTransfers(), 0u);
  EXPECT_EQ(Text(), kCoordinates);
  EXPECT_TRUE(Instrument().Read(1, 100ms).empty());
}

TEST_F(Uploads, ATextThatCannotGoAsItStandsIsRefusedAndNothingIsSent) {
  // says is only the part of the message that must appear. Two literals are split after \x03 and
  // \x02 because a hex escape takes in every hex digit that follows: unsplit, the 2 and the B
  // would become part of it.
  struct Case { int id; std::string text; std::string says; } cases[] = {
      {cmd::kUploadTqx100Coordinates, "P1,,1,2,3\r\nP\x03" "2,,1,2,3\r\n",
       "第2行: 点名含有控制字节 ETX (0x03)"},
      {cmd::kUploadTqx250Coordinates, "P1,,nan,2,3\r\n", "第1行: 东坐标不是有限的数 (nan)"},
      {cmd::kUploadPqv900Coordinates, "P1,K\rZ,1,2,3\r\n", "第1行: 编码含有控制字节 CR (0x0D)"},
      {cmd::kUploadTqx100PointCodes, "1,A\x02" "B\r\n", "第1行: 代码含有控制字节 STX (0x02)"},
      {cmd::kUploadFeatureCodes, "A,B\r\nC,D\x04\r\n", "第2行: 特征码含有控制字节 EOT (0x04)"},
      {cmd::kUploadAlignment, "", "文本中没有可上传的数据"},
      {cmd::kUploadTqx250Coordinates, "no points\r\n", "文本中没有可上传的数据"},
  };
  for (const Case& c : cases) {
    Load(c.text);
    dialogs_.messages.clear();
    Send(c.id);
    // One message and no more: the refusal takes the place of the prompt. Asserted because the
    // next line reads the first element.
    ASSERT_EQ(dialogs_.messages.size(), 1u) << c.id;
    const MessageBoxRequest& box = dialogs_.messages[0];
    EXPECT_NE(box.text.toStdString().find(c.says), std::string::npos) << box.text.toStdString();
    EXPECT_EQ(box.caption, QString::fromUtf8("TQX全站仪提醒您"));
    EXPECT_EQ(box.buttons, MessageButtons::kOk);
    EXPECT_EQ(box.icon, MessageIcon::kNone);
    EXPECT_EQ(View().RunningTransfers(), 0u) << c.id;
    EXPECT_EQ(Text(), c.text) << c.id;
    EXPECT_TRUE(Instrument().Read(1, 50ms).empty()) << c.id;
  }
}

// A TQX100 upload of a text that gives nothing still sends its end record,
// which may clear the instrument: asked, with No the default, instead of
// refused.
TEST_F(Uploads, AnEmptyTqx100UploadAsksBeforeItSendsOnlyItsEndRecord) {
  const char kQuestion[] = "文本中没有可上传的数据。仍然发送(只发送结束记录)?";
  // One underscore and 127 spaces: 128 bytes.
  const std::string end_record = "_" + std::string(127, ' ');
  const int ids[] = {cmd::kUploadTqx100Coordinates, cmd::kUploadTqx100PointCodes};
  for (int id : ids) {
    for (MessageAnswer answer : {MessageAnswer::kNo, MessageAnswer::kYes}) {
      SCOPED_TRACE(testing::Message() << id << (answer == MessageAnswer::kYes ? " yes" : " no"));
      Load("no points\r\n");
      dialogs_.messages.clear();
      dialogs_.answers = {answer};
      Send(id);
      ASSERT_FALSE(dialogs_.messages.empty());
      const MessageBoxRequest& box = dialogs_.messages[0];
      EXPECT_EQ(box.text.toStdString(), kQuestion);
      EXPECT_EQ(box.caption, QString::fromUtf8("TQX全站仪提醒您"));
      EXPECT_EQ(box.buttons, MessageButtons::kYesNoDefaultNo);
      if (answer == MessageAnswer::kNo) {
        EXPECT_EQ(View().RunningTransfers(), 0u);
        EXPECT_EQ(dialogs_.messages.size(), 1u);
        EXPECT_TRUE(Instrument().Read(1, 50ms).empty());
        continue;
      }
      ASSERT_TRUE(WaitForMessage(kDone));
      ASSERT_TRUE(WaitUntilIdle());
      // Reading also empties the line for the next id, whose No turn comes first and expects no
      // byte.
      const std::string wire = Instrument().Read(std::size_t(1) << 20, 50ms);
      EXPECT_NE(wire.find(end_record), std::string::npos);
      EXPECT_EQ(Text(), end_record + "\r\n");
    }
  }
}

TEST_F(Uploads, ALineThatDropsMidUploadEndsWithAFailureNotTheEnd) {
  CommSettings settings = View().Settings();
  settings.protocol = 0;  // nothing answers: only the writes can tell
  // Holds the upload between its two records, so that the hang-up falls after the first and before
  // the second.
  settings.delay = 300;
  View().SetSettings(settings);
  Load(kCoordinates);
  const UploadJob job = BuildPqv900CoordinateUpload(kCoordinates);
  const std::string first = std::string(RecordsToSend(job.buffer).front()) + "\r\n";
  Send(cmd::kUploadPqv900Coordinates);
  ASSERT_TRUE(WaitForMessage(kPrompt));
  EXPECT_EQ(WaitForWire(first.size()), first);
  // In the line delay after the first record, once the program has seen it
  // leave its port (on Windows the drain looks every few milliseconds).
  std::this_thread::sleep_for(100ms);
  Instrument().HangUp();
  ASSERT_TRUE(WaitForMessage("通讯失败"));
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_EQ(dialogs_.Texts(), (std::vector<std::string>{kPrompt, "通讯失败"}));
  // No second line: the window shows only the record that went out before the line dropped.
  EXPECT_EQ(Text(), first);
}

TEST_F(Uploads, ClosingTheProgramStopsAnUploadWaitingForTheInstrument) {
  CommSettings settings = View().Settings();
  settings.protocol = 1;  // Ack/Nak, and an instrument that never answers
  // Keeps the upload waiting for its answer throughout the test, so that it ends by the exit and
  // not by its own time-out.
  settings.timeout = 60;
  View().SetSettings(settings);
  Load(kCoordinates);
  Send(cmd::kUploadTqx250Coordinates);
  ASSERT_TRUE(WaitForMessage(kPrompt));
  ASSERT_FALSE(WaitForWire(1).empty());  // the first line is out
  // The echo leaves the text modified; unless the flag is cleared, the exit could ask about saving
  // first and use up an answer meant for the transfer question.
  Doc().SetModifiedFlag(false);

  // Asked first whether to stop the transfer; No goes on with it.
  dialogs_.answers = {MessageAnswer::kNo, MessageAnswer::kYes};
  Send(cmd::kAppExit);
  EXPECT_TRUE(Frame().isVisible());
  EXPECT_EQ(View().RunningTransfers(), 1u);
  ASSERT_EQ(dialogs_.messages.size(), 2u);
  EXPECT_EQ(dialogs_.messages[1].text, QString::fromUtf8("正在传输数据。是否停止传输并退出?"));
  EXPECT_EQ(dialogs_.messages[1].caption, QString::fromUtf8("TQX全站仪提醒您"));
  EXPECT_EQ(dialogs_.messages[1].buttons, MessageButtons::kYesNo);

  // This time the answer is Yes. The exit has to end the waiting transfer before it returns, as
  // the count is read right after it with no wait in between.
  auto start = std::chrono::steady_clock::now();
  Send(cmd::kAppExit);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_FALSE(Frame().isVisible());
  EXPECT_EQ(View().RunningTransfers(), 0u);
  // No failure shown.
  EXPECT_EQ(dialogs_.Texts(), (std::vector<std::string>{kPrompt, "正在传输数据。是否停止传输并退出?",
                                                        "正在传输数据。是否停止传输并退出?"}));
}

}  // namespace
}  // namespace pqv::test
