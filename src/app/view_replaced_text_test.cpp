// When the program replaces the text of an opened file (a conversion, a
// download, an upload's echo), the text is no longer the file's: the next Save
// asks for a name, so that the file the data came from is never overwritten
// by surprise.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <functional>

#include "kinds/command_ids.h"
#include "app/testing/instrument_fixture.h"
#include "app/start_folder.h"
#include "convert/testing/tqx250_test_records.h"
#include "kinds/data_kinds.h"
#include "core/testing/example_text.h"

namespace pqv::test {
namespace {

using namespace std::chrono_literals;

using ReplacedText = InstrumentTest;

const std::string kTqx250Point =
    testing_records::Record("08TP", {{6, "P1"}, {20, "100.000"}, {36, "200.500"}, {52, "10.000"}}) + "\r\n";
const char kOrtiqLine[] = "P1,C1,100.000,200.000,10.000\r\n";

QString Title(const char* file) {
  return QString::fromUtf8(file) + QString::fromUtf8(" - 岚曜全站仪传输软件");
}

TEST_F(ReplacedText, AfterAReplacementSaveAsksForANameAndTheFileStaysAsItWas) {
  struct Case {
    const char* what;
    std::string file;
    std::function<void()> replace;
  };
  const Case cases[] = {
      {"conversion", kTqx250Point,
       [this] { Send(cmd::kConvertTqx250Coordinates); }},
      {"download", "earlier download\r\n",
       [this] {
         Send(cmd::kDownloadTqx250);
         ASSERT_TRUE(WaitForMessage("请先在微机上回车,然后在全站仪上回车!"));
         Instrument().Write("new line\r\n\x03");
         ASSERT_TRUE(WaitUntilIdle());
       }},
      {"upload", kOrtiqLine,
       [this] {
         Send(cmd::kUploadTqx250Coordinates);
         ASSERT_TRUE(WaitForMessage("通讯结束"));
         ASSERT_TRUE(WaitUntilIdle());
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    const QString name = QString("data%1.txt").arg(++n);
    const QString path = WriteFile(name, c.file);
    ASSERT_EQ(App().OpenDocumentFile(path), CPQV120Doc::OpenResult::kOpened);
    dialogs_.messages.clear();
    c.replace();
    ASSERT_NE(Text(), c.file) << c.what;
    EXPECT_EQ(Frame().windowTitle(), Title("无标题")) << c.what;
    EXPECT_TRUE(Doc().IsModified()) << c.what;

    // Save asks, suggesting a new name in the file's folder.
    const std::string replaced = Text();
    dialogs_.save_suggestions.clear();
    dialogs_.files_to_save = {PathOf(name + ".new")};
    Send(cmd::kFileSave);
    ASSERT_EQ(dialogs_.save_suggestions.size(), 1u) << c.what;
    EXPECT_EQ(dialogs_.save_suggestions[0], QDir(QFileInfo(path).absolutePath()).filePath("无标题.txt"));
    EXPECT_EQ(ReadFile(path), c.file) << c.what;
    EXPECT_EQ(ReadFile(PathOf(name + ".new")), replaced) << c.what;
    EXPECT_EQ(Frame().windowTitle(), Title(qPrintable(name + ".new"))) << c.what;
    Instrument().Read(std::size_t(1) << 20, 20ms);
  }
}

TEST_F(ReplacedText, WhatReplacesNothingLeavesTheTextWithItsFile) {
  const QString path = WriteFile("kept.txt", kOrtiqLine);
  ASSERT_EQ(App().OpenDocumentFile(path), CPQV120Doc::OpenResult::kOpened);

  // A conversion that fails.
  Send(cmd::kConvertTqx250Coordinates);
  ASSERT_TRUE(WaitForMessage("转换失败"));
  EXPECT_EQ(Frame().windowTitle(), Title("kept.txt"));

  // What the user types afterwards is an edit of the file, as ever.
  View().Window().SetText("typed\r\n");
  EXPECT_EQ(Frame().windowTitle(), Title("kept.txt"));
  dialogs_.files_to_save.clear();
  Send(cmd::kFileSave);
  EXPECT_EQ(ReadFile(path), "typed\r\n");
}

// Every transfer command whose port cannot be opened: the text, its file, its
// selection and its unsaved edits stay exactly as they were, so that nothing
// is lost although nothing arrived.
TEST_F(ReplacedText, APortThatCannotBeOpenedLeavesTheWindowAsItWas) {
  ScopedEnv missing("PQV120_COM2", PathOf("no-such-port").toUtf8().constData());
  CommSettings settings = View().Settings();
  settings.port = 1;
  View().SetSettings(settings);
  struct Command {
    int id;
    std::string text;  // what the file holds: for an upload, a text it sends
  };
  std::vector<Command> commands;
  for (const pqv::Instrument& instrument : Instruments()) commands.push_back({instrument.download.id, "kept\r\n"});
  for (const UploadKind& kind : UploadKinds()) commands.push_back({kind.command.id, ExampleText(std::string(kind.example))});
  int n = 0;
  for (const Command& command : commands) {
    const QString name = QString("kept%1.txt").arg(++n);
    const QString path = WriteFile(name, command.text);
    ASSERT_EQ(App().OpenDocumentFile(path), CPQV120Doc::OpenResult::kOpened);
    // An unsaved edit at the end, and a selection.
    View().Window().AppendAtEnd("\r\n");
    const std::string edited = Text();
    View().Window().Select(1, 3);
    const int selection_start = View().textCursor().selectionStart();
    const int selection_end = View().textCursor().selectionEnd();
    dialogs_.messages.clear();
    dialogs_.answers = {MessageAnswer::kYes, MessageAnswer::kYes};  // unsaved text; a question of the upload's
    Send(command.id);
    ASSERT_TRUE(WaitForMessage("无法创建通讯口!")) << command.id;
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(Text(), edited) << command.id;
    EXPECT_EQ(View().textCursor().selectionStart(), selection_start) << command.id;
    EXPECT_EQ(View().textCursor().selectionEnd(), selection_end) << command.id;
    EXPECT_EQ(Frame().windowTitle(), Title(qPrintable(name))) << command.id;
    EXPECT_TRUE(Doc().IsModified()) << command.id;
    EXPECT_FALSE(View().isReadOnly()) << command.id;
    Doc().SetModifiedFlag(false);
  }
}

// A file opened while a download runs: the lines that follow go after its
// text (the download is still running), and the text is no longer the file's.
TEST_F(ReplacedText, LinesOfARunningDownloadTakeTheTextFromAFileOpenedMeanwhile) {
  Send(cmd::kDownloadTqx250);
  ASSERT_TRUE(WaitForMessage("请先在微机上回车,然后在全站仪上回车!"));
  Instrument().Write("first\r\n");
  ASSERT_TRUE(WaitFor([&] { return Text() == "first\r\n"; }));
  Doc().SetModifiedFlag(false);

  const QString path = WriteFile("opened.txt", "opened\r\n");
  ASSERT_EQ(App().OpenDocumentFile(path), CPQV120Doc::OpenResult::kOpened);
  EXPECT_EQ(Frame().windowTitle(), Title("opened.txt"));
  Instrument().Write("second\r\n\x03");
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_EQ(Text(), "opened\r\nsecond\r\n");
  EXPECT_EQ(Frame().windowTitle(), Title("无标题"));
  EXPECT_EQ(ReadFile(path), "opened\r\n");
}

TEST_F(ReplacedText, OpenStartsInTheFolderOfTheFileUsedLast) {
  dialogs_.files_to_open = {QString()};
  Send(cmd::kFileOpen);
  ASSERT_EQ(dialogs_.open_folders.size(), 1u);
  EXPECT_EQ(dialogs_.open_folders[0], StartFolder({}, {}));  // nothing used yet: Documents

  QDir(PathOf("")).mkdir("field");
  const QString path = WriteFile("field/day1.txt", "x");
  ASSERT_EQ(App().OpenDocumentFile(path), CPQV120Doc::OpenResult::kOpened);
  dialogs_.files_to_open = {QString()};
  Send(cmd::kFileOpen);
  ASSERT_EQ(dialogs_.open_folders.size(), 2u);
  EXPECT_EQ(dialogs_.open_folders[1], QFileInfo(path).absolutePath());
}

}  // namespace
}  // namespace pqv::test
