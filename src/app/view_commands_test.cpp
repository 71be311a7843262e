// The program's own commands sent by identifier: conversions replace the
// text, downloads fill it from an instrument on a pseudo-terminal, and
// closing the program stops what still runs.
#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <set>
#include <chrono>
#include <thread>

#include "kinds/command_ids.h"
#include "app/testing/instrument_fixture.h"
#include "convert/angle_distance.h"
#include "convert/pcode_encoding.h"
#include "convert/pqv900_coordinates.h"
#include "convert/testing/tqx100_test_records.h"
#include "convert/testing/tqx250_test_records.h"
#include "convert/tqx100_coordinates.h"
#include "convert/tqx250_coordinates.h"

namespace pqv::test {
namespace {

using namespace std::chrono_literals;
using testing_records::Record;
using testing_records::Tqx100Line;

// Sends the program's commands by identifier and checks the window's text, its modified flag and
// the messages shown. Conversions run within Send, so their outcome is checked at once. Downloads
// go on after Send returns: a test waits for the prompt, writes bytes as the instrument, and waits
// until the transfer is idle before it reads the final text. Answers to questions are queued
// before the command that will ask, and the recorded messages are cleared where a test counts them
// afresh.
QString Utf8(const char* text) { return QString::fromUtf8(text); }

using Commands = InstrumentTest;

// The expected text comes from calling the conversion directly, so this checks that each
// identifier is tied to its conversion and how success and failure reach the window, not the
// conversions' own rules.
TEST_F(Commands, EachConversionReplacesTheTextWithItsResultOrLeavesIt) {
  struct Conversion {
    int id;
    ConversionResult (*convert)(std::string_view);
  };
  const Conversion conversions[] = {
      {cmd::kConvertTqx100Coordinates, ConvertTqx100Coordinates},
      {cmd::kConvertTqx250Coordinates, ConvertTqx250Coordinates},
      {cmd::kConvertPqv900Coordinates, ConvertPqv900Coordinates},
      {cmd::kConvertAngleDistance, ConvertAngleDistance},
      {cmd::kConvertPointCodes, EncodePointCodes},
  };
  // Data each of the five conversions reads, and data none reads.
  const std::string texts[] = {
      Tqx100Line("_+P7        _ x+001034250_ y+000512300_ z+000012000_"),
      Record("08TP", {{6, "P1"}, {20, "100.000"}, {36, "200.500"}, {52, "10.000"}}) + "\r\n",
      "P1,100.1234,200.5678,10.0000,TREE\r\n",
      Record("02TP", {{6, "ST1"}, {20, "100"}, {36, "200"}, {52, "10"}, {68, "1.500"}}) +
          "\r\n" + Record("09F1", {{6, "P"}, {36, "10.000"}, {52, "90"}, {68, "0"}}) + "\r\n",
      Tqx100Line("_:007Q_"),
      "nothing to convert\r\n",
  };
  // A set keeps equal outcomes once, so two commands that treat all the texts alike would leave
  // fewer entries than there are commands.
  std::set<std::vector<std::string>> outcomes;  // what each command made of the texts
  for (const Conversion& conversion : conversions) {
    int converted = 0;
    std::vector<std::string> outcome;
    for (const std::string& text : texts) {
      Load(text);
      // Only the messages of this one command may count below.
      dialogs_.messages.clear();
      Send(conversion.id);
      ConversionResult expected = conversion.convert(text);
      if (expected.ok) {
        ++converted;
        EXPECT_EQ(Text(), expected.text) << conversion.id;
        EXPECT_TRUE(Doc().IsModified()) << conversion.id;
        EXPECT_TRUE(dialogs_.messages.empty()) << conversion.id;  // unmodified: no question
      } else {
        EXPECT_EQ(Text(), text) << conversion.id;
        EXPECT_FALSE(Doc().IsModified()) << conversion.id;
        // Stops the test here when there is no message, since the next lines read the first one.
        ASSERT_EQ(dialogs_.messages.size(), 1u) << conversion.id;
        EXPECT_EQ(dialogs_.messages[0].text.toStdString(), expected.message);
        EXPECT_EQ(dialogs_.messages[0].caption, Utf8("TQX全站仪提醒您"));
        EXPECT_EQ(dialogs_.messages[0].buttons, MessageButtons::kOk);
      }
      // Recorded on failure too, where it is the unchanged text. The last text, which none
      // converts, is therefore the same in every outcome, and the others must tell the commands
      // apart.
      outcome.push_back(Text());
    }
    // Without this, a command that refused every text would pass on the failure branch alone.
    EXPECT_GT(converted, 0) << "command " << conversion.id << " converted nothing";
    outcomes.insert(outcome);
  }
  EXPECT_EQ(outcomes.size(), std::size(conversions)) << "two commands run the same conversion";
}

TEST_F(Commands, AConversionAsksAboutUnsavedTextOnlyOnceItHasAResult) {
  const std::string data = "P1,1,2,3,C\r\n";
  View().Window().SetText(data);  // typed: modified
  dialogs_.answers = {MessageAnswer::kNo};
  Send(cmd::kConvertPqv900Coordinates);
  EXPECT_EQ(Text(), data);
  // Exactly one message: the conversion itself had succeeded, and No kept its result out of the
  // window.
  EXPECT_EQ(dialogs_.Texts(), std::vector<std::string>{"文本尚未存盘,是否继续?"});

  // The text is still modified after the No, so the same command asks again.
  dialogs_.answers = {MessageAnswer::kYes};
  Send(cmd::kConvertPqv900Coordinates);
  // The code moves from the end to the place after the name; the three numbers keep their order.
  EXPECT_EQ(Text(), "P1,C,1,2,3\r\n");

  // Failing on modified text: only the failure is shown.
  dialogs_.messages.clear();
  View().Window().SetText("no data");
  Send(cmd::kConvertPqv900Coordinates);
  // No answer is queued, and none is needed: a conversion without a result never gets as far as
  // the question.
  EXPECT_EQ(dialogs_.Texts(), std::vector<std::string>{"转换失败"});
  EXPECT_EQ(Text(), "no data");
}

TEST_F(Commands, AConversionSaysWhichLinesOfItsResultTheUploadsWouldReadOtherwise) {
  // The name of the second point holds a comma, the third's code an STX.
  Load("P1,100,200,10,T\r\nP2,100,200,10,T\r\n");
  Send(cmd::kConvertPqv900Coordinates);
  EXPECT_EQ(Text(), "P1,T,100,200,10\r\nP2,T,100,200,10\r\n");
  EXPECT_TRUE(dialogs_.messages.empty());  // nothing to warn of

  const std::string data = Record("08TP", {{6, "P,1"}, {20, "1"}, {36, "2"}, {52, "3"}}) +
                           "\r\n" + Record("08TP", {{6, "P2"}, {20, "1"}, {36, "2"}, {52, "3"}}) +
                           "\r\n" + Record("08TP", {{6, "P3"}, {68, "K\x02"}}) + "\r\n";
  Load(data);
  dialogs_.messages.clear();
  Send(cmd::kConvertTqx250Coordinates);
  EXPECT_EQ(Text(), ConvertTqx250Coordinates(data).text);  // the bytes are kept
  // The warning alone: the loaded text was unmodified, so nothing was asked before it was
  // replaced.
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text.toStdString(),
            "转换结果中以下各行上传时会读成别的内容(字节已原样保留):\n"
            "第1行: 点名含有逗号\n"
            "第3行: 编码含有控制字节 STX (0x02)");
  EXPECT_EQ(dialogs_.messages[0].caption, Utf8("TQX全站仪提醒您"));
  EXPECT_EQ(dialogs_.messages[0].buttons, MessageButtons::kOk);
  EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::kNone);
}

TEST_F(Commands, EachDownloadFillsTheWindowInItsMode) {
  struct Case {
    int id;
    std::uint16_t mode;
    std::string sent;
    std::string shown;
  };
  // The byte that ends a download depends on the mode: 0x04 in modes 1 and 3, 0x03 in mode 2. The
  // ending byte is not shown, while the other one is kept as ordinary text. Mode 1 also shows an
  // extra line feed between lines, so A and B arrive as "A\r\n\nB\r\n\n".
  const Case cases[] = {
      {cmd::kDownloadTqx100, 1, "A\r\nB\r\n\x03\r\n\x04", "A\r\n\nB\r\n\n\x03\r\n"},
      {cmd::kDownloadTqx250, 2, "A\r\nB\r\n\x04\r\n\x03", "A\r\nB\r\n\x04\r\n"},
      {cmd::kDownloadPqv900, 3, "A\r\nB\r\n\x03\r\n\x04", "A\r\nB\r\n\x03\r\n"},
  };
  for (const Case& c : cases) {
    Load("old text\r\n");
    dialogs_.messages.clear();
    bool read_only_at_prompt = false;
    // Runs while the prompt is up, the one moment at which the emptied, read-only window can be
    // seen before any data comes.
    dialogs_.on_message = [&](const MessageBoxRequest&) {
      read_only_at_prompt = View().isReadOnly();
      EXPECT_EQ(Text(), "");  // emptied before the prompt
    };
    Send(c.id);
    EXPECT_EQ(View().TransferMode(), c.mode);
    // The instrument may write only after the prompt has appeared; the mode above is already set
    // when Send returns.
    ASSERT_TRUE(WaitForMessage("请先在微机上回车,然后在全站仪上回车!")) << c.id;
    Instrument().Write(c.sent);
    ASSERT_TRUE(WaitUntilIdle()) << c.id;
    EXPECT_EQ(Text(), c.shown) << c.id;
    EXPECT_TRUE(read_only_at_prompt) << c.id;
    EXPECT_FALSE(View().isReadOnly()) << c.id;
    EXPECT_TRUE(Doc().IsModified()) << c.id;
    EXPECT_EQ(dialogs_.messages.size(), 1u) << c.id;  // the prompt alone
    // The handler refers to a variable of this pass of the loop, so it must go before that
    // variable does.
    dialogs_.on_message = nullptr;
  }
}

TEST_F(Commands, ADownloadAddsEachLineAsItArrivesWhileTheWindowStaysUsable) {
  Send(cmd::kDownloadTqx250);
  ASSERT_TRUE(WaitForMessage("请先在微机上回车,然后在全站仪上回车!"));
  std::string expected;
  for (int i = 1; i <= 5; ++i) {
    std::string line = "line " + std::to_string(i) + "\r\n";
    Instrument().Write(line);
    expected += line;
    // Each line is awaited before the next is sent, so a download that held its lines back until
    // the end would fail here.
    ASSERT_TRUE(WaitFor([&] { return Text() == expected; })) << Text();
    QTest::keyClicks(&View(), "typed");  // read-only meanwhile
    EXPECT_EQ(Text(), expected);
  }
  // Another command runs meanwhile: the lines that follow go after its text.
  dialogs_.answers = {MessageAnswer::kNo};
  Send(cmd::kFileNew);
  EXPECT_EQ(Text(), "");
  // The download outlives the text it began in, and its next line lands in the new, empty one.
  Instrument().Write("after\r\n\x03");
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_EQ(Text(), "after\r\n");
}

TEST_F(Commands, TheUnsavedTextQuestionDecidesWhetherADownloadStarts) {
  // A whole download first, to leave mode 3 behind: a refused command that still changed the mode
  // to 1 would then be noticed.
  Send(cmd::kDownloadPqv900);
  ASSERT_TRUE(WaitForMessage("请先在微机上回车,然后在全站仪上回车!"));
  Instrument().Write("x\r\n\x04");
  ASSERT_TRUE(WaitUntilIdle());
  ASSERT_EQ(View().TransferMode(), 3);

  View().Window().SetText("unsaved");
  dialogs_.messages.clear();
  dialogs_.answers = {MessageAnswer::kNo};
  Send(cmd::kDownloadTqx100);
  EXPECT_EQ(dialogs_.Texts(), std::vector<std::string>{"文本尚未存盘,是否继续?"});
  // Checked without waiting, since after a No there must be no transfer at all.
  EXPECT_EQ(View().RunningTransfers(), 0u);
  EXPECT_EQ(View().TransferMode(), 3);
  EXPECT_EQ(Text(), "unsaved");
  EXPECT_TRUE(Instrument().Read(1, 100ms).empty());  // the port was never opened

  // Yes lets it go on over the unsaved text.
  dialogs_.answers = {MessageAnswer::kYes};
  Send(cmd::kDownloadTqx100);
  ASSERT_TRUE(WaitForMessage("请先在微机上回车,然后在全站仪上回车!"));
  EXPECT_EQ(View().TransferMode(), 1);
  Instrument().Write("y\r\n\x04");
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_EQ(Text(), "y\r\n");
}

TEST_F(Commands, ASecondTransferOnTheSamePortFailsAndLeavesTheFirst) {
  if (RunningUnderWine()) GTEST_SKIP() << "wine lets a serial port be opened twice; Windows refuses";
  Send(cmd::kDownloadTqx250);
  ASSERT_TRUE(WaitForMessage("请先在微机上回车,然后在全站仪上回车!"));
  Instrument().Write("first\r\n");
  ASSERT_TRUE(WaitFor([&] { return Text() == "first\r\n"; }));
  // Otherwise the second download would stop at the question about unsaved text and never try the
  // port.
  Doc().SetModifiedFlag(false);

  Send(cmd::kDownloadPqv900);
  ASSERT_TRUE(WaitForMessage("无法创建通讯口!"));
  // The failed transfer may still be counted for a moment after its message, hence the wait for
  // the count to fall to one.
  EXPECT_TRUE(WaitFor([&] { return View().RunningTransfers() == 1; }));
  EXPECT_EQ(Text(), "first\r\n");  // its clearing did nothing: the window is read-only

  // 0x03 ends a download in mode 2 but not in mode 3, so the first transfer must have kept its own
  // mode although the second command came after it.
  Instrument().Write("second\r\n\x03");
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_EQ(Text(), "first\r\nsecond\r\n");
}

TEST_F(Commands, ClosingTheProgramStopsARunningDownload) {
  Send(cmd::kDownloadTqx250);
  ASSERT_TRUE(WaitForMessage("请先在微机上回车,然后在全站仪上回车!"));
  // The instrument keeps sending, so that the download is forever asking
  // the window to take a line when the program closes.
  std::atomic<bool> sending{true};
  std::thread instrument([&] {
    while (sending) {
      Instrument().Write("1,2,3\r\n");
      std::this_thread::sleep_for(1ms);
    }
  });
  // At 7 bytes a line this is some 15 lines, so the download is well under way when the program is
  // closed.
  ASSERT_TRUE(WaitFor([&] { return Text().size() > 100; }));

  // The transfer is said first and stopped; then the save question asks
  // about the text it left, which no longer grows.
  std::string at_save_question;
  // Taken in order: Yes to stopping the transfer, then No to saving.
  dialogs_.answers = {MessageAnswer::kYes, MessageAnswer::kNo};
  dialogs_.on_message = [&](const MessageBoxRequest& request) {
    // The question about stopping comes through here as well; the save question is told apart by
    // its Cancel button.
    if (request.buttons != MessageButtons::kYesNoCancel) return;
    ASSERT_TRUE(WaitFor([&] { return View().RunningTransfers() == 0; }));
    // Taken once no transfer is running, to be compared with the text after closing: a line added
    // later would make them differ.
    at_save_question = Text();
  };
  auto start = std::chrono::steady_clock::now();
  Send(cmd::kAppExit);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_FALSE(Frame().isVisible());
  EXPECT_EQ(View().RunningTransfers(), 0u);
  // What came is kept as it came, a line cut short by the stop included.
  std::string kept = Text();
  // The line repeats every 7 bytes, so byte i must equal byte i % 7 of it: byte 9 is compared with
  // byte 2, the digit 2. A text cut short in mid-line still passes, but a lost or doubled byte
  // does not.
  for (size_t i = 0; i < kept.size(); ++i) ASSERT_EQ(kept[i], "1,2,3\r\n"[i % 7]) << i;
  EXPECT_EQ(kept, at_save_question);
  // The first message is the download's prompt, followed by the two questions of closing.
  ASSERT_GE(dialogs_.messages.size(), 3u);
  EXPECT_EQ(dialogs_.messages[1].text, Utf8("正在传输数据。是否停止传输并退出?"));
  EXPECT_EQ(dialogs_.messages[2].text, Utf8("将改动保存到 无标题？"));
  // The sending thread loops until this is cleared, so join would never return if it came first.
  sending = false;
  instrument.join();
}

}  // namespace
}  // namespace pqv::test
