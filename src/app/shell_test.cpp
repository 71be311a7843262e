// The program as the user drives it: start-up, files, the modified flag and
// the questions that guard it, the recent files, printing and the commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QWindow>

#include "kinds/command_ids.h"
#include "app/document_file.h"
#include "app/frame_ui.h"
#include "app/shell_texts.h"
#include "app/start_folder.h"
#include "app/testing/shell_fixture.h"

namespace pqv::test {
namespace {

// Holds what a text conversion would damage: mixed line ends, control bytes, a null in the middle
// and bytes that are not valid UTF-8.
constexpr char kAwkward[] = "A\r\n\nB\r\n\x02 1,2\x03\x04\r\x81\xff\xd6\xd0\0\x80 end";
// The length is given because a string built from the pointer alone would stop at the inner null;
// the 1 taken off is the literal's closing null.
const std::string kAwkwardBytes(kAwkward, sizeof kAwkward - 1);

QString Utf8(const char* text) { return QString::fromUtf8(text); }

using Shell = ShellTest;

TEST_F(Shell, StartsWithAnEmptyUntitledDocument) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(Frame().windowTitle(), Utf8("无标题 - 岚曜全站仪传输软件"));
  EXPECT_EQ(Text(), "");
  EXPECT_FALSE(Doc().IsModified());
  // The global pointer must name the view of the program just started.
  EXPECT_EQ(g_pView, &View());
  EXPECT_EQ(View().Settings(), CommSettings{});
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_TRUE(Frame().isVisible());
}

TEST_F(Shell, ARefusalInTheStatusBarGoesAtTheNextEditThatSucceeds) {
  ASSERT_TRUE(Start());
  // Read before the refusal, so the last check compares with what the bar really showed and not
  // with a fixed text.
  const QString idle = Frame().Ui().MessageText();
  View().setReadOnly(true);  // as while a download runs
  QTest::keyClicks(&View(), "a");
  EXPECT_EQ(Frame().Ui().MessageText(), Utf8(text::kTypingReadOnly));
  View().setReadOnly(false);
  QTest::keyClicks(&View(), "b");
  EXPECT_EQ(Text(), "b");
  EXPECT_EQ(Frame().Ui().MessageText(), idle);
}

TEST_F(Shell, StartsWithTheFileNamedOnTheCommandLine) {
  QString path = WriteFile("points.txt", kAwkwardBytes);
  ASSERT_TRUE(Start({path}));
  // Compares the whole std::string, so the bytes after the inner null count too.
  EXPECT_EQ(Text(), kAwkwardBytes);
  EXPECT_EQ(Frame().windowTitle(), Utf8("points.txt - 岚曜全站仪传输软件"));
  EXPECT_FALSE(Doc().IsModified());
}

TEST_F(Shell, TheCaptionShowsTheFileNameAsItIs) {
  // Qt would take "[*]" in a caption for its modified mark and hide it.
#ifdef Q_OS_WIN
  GTEST_SKIP() << "no Windows file name holds '*'";
#endif
  QString path = WriteFile("a[*]b [*][*].txt", "x");
  ASSERT_TRUE(Start({path}));
  // Lets the pending window events run before the window handle is looked at.
  QCoreApplication::processEvents();
  ASSERT_NE(Frame().windowHandle(), nullptr);
  // The handle has the caption after Qt has dealt with its placeholder; windowTitle() would give
  // back the string as it was set.
  EXPECT_EQ(Frame().windowHandle()->title(), Utf8("a[*]b [*][*].txt - 岚曜全站仪传输软件"));
}

TEST_F(Shell, StartUpFailsWhenTheFileCannotBeOpened) {
  EXPECT_FALSE(Start({PathOf("missing.txt")}));
  // The message is the only box, and an OK box needs no scripted answer.
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].caption, "PQV120");
  EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::kExclamation);
}

TEST_F(Shell, OpeningAndSavingKeepEveryByte) {
  // The single null byte is built with a count, since the literal "\0" would turn into an empty
  // string.
  const std::string samples[] = {kAwkwardBytes, "", "no line end", "\r\n", std::string(1, '\0')};
  ASSERT_TRUE(Start());
  for (const std::string& bytes : samples) {
    QString path = WriteFile("in.txt", bytes);
    // Each round begins with a saved document, so opening the next file asks nothing; a question
    // would fail the test, as no answers are scripted.
    dialogs_.files_to_open = {path};
    Send(cmd::kFileOpen);
    ASSERT_EQ(Text(), bytes);
    dialogs_.files_to_save = {PathOf("out.txt")};
    Send(cmd::kFileSaveAs);
    EXPECT_EQ(ReadFile(PathOf("out.txt")), bytes);
    EXPECT_EQ(Doc().PathName(), PathOf("out.txt"));
    // Changes the file behind the program's back. Without this the check after Save would pass on
    // the bytes Save As left there, even if Save wrote nothing.
    WriteFile("out.txt", "overwritten");
    Send(cmd::kFileSave);  // a named document is saved without asking
    EXPECT_EQ(ReadFile(PathOf("out.txt")), bytes);
  }
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(Shell, ModifiedFlagFollowsOpenEditAndSave) {
  QString path = WriteFile("a.txt", "1,2,3\r\n");
  ASSERT_TRUE(Start({path}));
  QCoreApplication::processEvents();
  EXPECT_FALSE(Doc().IsModified());
  EXPECT_TRUE(View().ConfirmUnsavedText());  // asks nothing
  EXPECT_TRUE(dialogs_.messages.empty());

  QTest::keyClicks(&View(), "x");
  EXPECT_TRUE(Doc().IsModified());
  // Taken in order: No makes the first call return false, Yes makes the second return true.
  // Neither answer saves or clears the flag, so the second call asks again.
  dialogs_.answers = {MessageAnswer::kNo, MessageAnswer::kYes};
  EXPECT_FALSE(View().ConfirmUnsavedText());
  EXPECT_TRUE(View().ConfirmUnsavedText());
  ASSERT_EQ(dialogs_.messages.size(), 2u);
  // Refers into the vector of recorded boxes, so it may be used only until another box is added.
  const MessageBoxRequest& guard = dialogs_.messages[0];
  EXPECT_EQ(guard.caption, Utf8("TQX全站仪提醒您"));
  EXPECT_EQ(guard.text, Utf8("文本尚未存盘,是否继续?"));
  EXPECT_EQ(guard.buttons, MessageButtons::kYesNo);
  EXPECT_EQ(guard.icon, MessageIcon::kNone);

  Send(cmd::kFileSave);
  EXPECT_FALSE(Doc().IsModified());
  // The typed x stands in front because the caret is at the start of a freshly opened file.
  EXPECT_EQ(ReadFile(path), "x1,2,3\r\n");

  // Text set by the program counts as a change just as typing does; a test that wants an
  // unmodified document must clear the flag afterwards.
  View().Window().SetText("changed by the program");
  EXPECT_TRUE(Doc().IsModified());
}

TEST_F(Shell, AsksToSaveChangesBeforeNewOpenAndExit) {
  ASSERT_TRUE(Start());
  QTest::keyClicks(&View(), "draft");

  dialogs_.answers = {MessageAnswer::kCancel};
  Send(cmd::kFileNew);
  EXPECT_EQ(Text(), "draft");
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].caption, "PQV120");
  EXPECT_EQ(dialogs_.messages[0].text, Utf8("将改动保存到 无标题？"));
  EXPECT_EQ(dialogs_.messages[0].buttons, MessageButtons::kYesNoCancel);
  EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::kExclamation);

  dialogs_.answers = {MessageAnswer::kCancel};
  // No file is scripted, so an open dialog would be reported as a failure.
  Send(cmd::kFileOpen);  // no open dialog follows a Cancel
  dialogs_.answers = {MessageAnswer::kCancel};
  Send(cmd::kAppExit);
  EXPECT_TRUE(Frame().isVisible());
  EXPECT_EQ(Text(), "draft");

  // Yes saves first (an untitled document asks for a name), then goes on.
  dialogs_.answers = {MessageAnswer::kYes};
  dialogs_.files_to_save = {PathOf("draft.txt")};
  Send(cmd::kFileNew);
  // The three cancelled commands before this never reached a save dialog, so this is the first
  // suggestion.
  ASSERT_EQ(dialogs_.save_suggestions.size(), 1u);
  EXPECT_EQ(dialogs_.save_suggestions[0], QDir(StartFolder({}, {})).filePath(Utf8("无标题.txt")))
      << "no file opened yet: in Documents";
  EXPECT_EQ(ReadFile(PathOf("draft.txt")), "draft");
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(Frame().windowTitle(), Utf8("无标题 - 岚曜全站仪传输软件"));

  // Yes, but the save is cancelled: nothing goes on.
  QTest::keyClicks(&View(), "more");
  dialogs_.answers = {MessageAnswer::kYes};
  // An empty name is how the scripted dialog plays a user who cancels.
  dialogs_.files_to_save = {QString()};
  Send(cmd::kFileNew);
  EXPECT_EQ(Text(), "more");

  // No drops the text "more" and goes on to the open dialog.
  dialogs_.answers = {MessageAnswer::kNo};
  dialogs_.files_to_open = {PathOf("draft.txt")};
  Send(cmd::kFileOpen);
  EXPECT_EQ(Text(), "draft");
  EXPECT_FALSE(Doc().IsModified());

  QTest::keyClicks(&View(), "!");
  dialogs_.answers = {MessageAnswer::kNo};
  Send(cmd::kAppExit);
  EXPECT_FALSE(Frame().isVisible());
  // The exclamation mark was dropped with No, so the file keeps its earlier bytes.
  EXPECT_EQ(ReadFile(PathOf("draft.txt")), "draft");
}

// What the program writes opens again: a download or a conversion may take the
// text beyond what can be typed.
TEST_F(Shell, ReopensALargeTextItSaved) {
  ASSERT_TRUE(Start());
  // A line has 33 bytes, so the loop ends after 95,326 lines with 3,145,758 bytes. That is well
  // under the 67,108,864 the program opens, and saving therefore brings no question about
  // reopening.
  std::string large;
  while (large.size() <= 3 * 1048575) large += "08TP17,1234.567,2345.678,12.345\r\n";
  View().Window().SetText(large);
  dialogs_.files_to_save = {PathOf("large.txt")};
  Send(cmd::kFileSave);
  EXPECT_TRUE(dialogs_.messages.empty());
  // Empties the window first, so the final comparison cannot pass on text that was never read
  // back.
  Send(cmd::kFileNew);
  ASSERT_EQ(Text(), "");
  dialogs_.files_to_open = {PathOf("large.txt")};
  Send(cmd::kFileOpen);
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_EQ(Text(), large);
  EXPECT_EQ(Frame().windowTitle(), Utf8("large.txt - 岚曜全站仪传输软件"));
}

TEST_F(Shell, RefusesFilesAboveTheLimit) {
  ASSERT_TRUE(Start());
  // (A file at the limit opens: see ReopensALargeTextItSaved and the document file's tests.)
  QString over = WriteFile("over.txt", std::string(static_cast<std::size_t>(kMaxOpenBytes) + 1, '8'));
  // One byte above kMaxOpenBytes is enough to be refused.
  dialogs_.files_to_open = {over};
  Send(cmd::kFileOpen);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, Utf8("该文件太大，无法打开。"));
  // The limit is said, with the file's size.
  EXPECT_EQ(dialogs_.messages[0].detail, Utf8("该文件有 67,108,865 字节, 本程序最多打开 67,108,864 字节的文件。"));
  EXPECT_EQ(dialogs_.messages[0].caption, "PQV120");
  EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::kExclamation);
  EXPECT_EQ(Text(), "");  // a new, empty, untitled document
  EXPECT_EQ(Frame().windowTitle(), Utf8("无标题 - 岚曜全站仪传输软件"));
  EXPECT_FALSE(Doc().IsModified());
}

TEST_F(Shell, AFileThatCannotBeReadLeavesTheText) {
  // Opened first so that there is a text and a caption which the failed open could spoil.
  QString path = WriteFile("kept.txt", "kept");
  ASSERT_TRUE(Start({path}));
  dialogs_.files_to_open = {PathOf("missing.txt")};
  Send(cmd::kFileOpen);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  // Named as the platform writes paths (C:\\...\\missing.txt on Windows).
  EXPECT_TRUE(dialogs_.messages[0].text.contains(QDir::toNativeSeparators(PathOf("missing.txt"))))
      << dialogs_.messages[0].text.toStdString();
  // Why, in our words, with the system's below.
  EXPECT_TRUE(dialogs_.messages[0].detail.startsWith(Utf8("找不到该文件。\n系统信息: ")))
      << dialogs_.messages[0].detail.toStdString();
  EXPECT_EQ(Text(), "kept");
  EXPECT_EQ(Frame().windowTitle(), Utf8("kept.txt - 岚曜全站仪传输软件"));
}

TEST_F(Shell, RemembersTheLastFourFiles) {
  ASSERT_TRUE(Start());
  QStringList paths;
  // Five files for four places: f1 has to fall off the end.
  for (int i = 1; i <= 5; ++i) paths << WriteFile(QString("f%1.txt").arg(i), std::to_string(i));
  for (const QString& path : paths) App().OpenDocumentFile(path);
  App().OpenDocumentFile(paths[2]);  // opened again: first, once
  // Opening f1 to f5 gives f5, f4, f3, f2; opening f3 again moves it to the front, giving f3, f5,
  // f4, f2. The indexes count from 0, so f3 is paths[2].
  QStringList expected{paths[2], paths[4], paths[3], paths[1]};
  EXPECT_EQ(Frame().RecentFiles().Files(), expected);
  // A new object reads the stored settings, which shows that the list was written and not just
  // kept in memory.
  EXPECT_EQ(RecentFileList().Files(), expected);  // as stored

  // The entries' ids follow one another, so adding 1 picks f5. Opening it moves it to the front:
  // f5, f3, f4, f2.
  Send(cmd::kFileMru1 + 1);  // the second entry
  EXPECT_EQ(Text(), "5");
  EXPECT_EQ(Frame().RecentFiles().Files().first(), paths[4]);

  // This is f2, by now the fourth entry, which the next command asks for.
  QFile::remove(paths[1]);
  Send(cmd::kFileMru4);  // a file gone: the message, and the entry leaves
  EXPECT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(Frame().RecentFiles().Files(), (QStringList{paths[4], paths[2], paths[3]}));
  EXPECT_EQ(Text(), "5");
}

TEST_F(Shell, PrintsAndPreviewsTheText) {
  ASSERT_TRUE(Start());
  View().Window().SetText("1,,100.000,200.000,10.000\r\n\xd6\xd0\r\n");
  // Makes the scripted print dialog accept and send the pages to a PDF; left empty, it would act
  // as a cancel.
  dialogs_.print_to_pdf = PathOf("printed.pdf");
  Send(cmd::kFilePrint);
  // Checked before the preview, which is painted to the same file.
  EXPECT_GT(QFileInfo(PathOf("printed.pdf")).size(), 0);
  Send(cmd::kFilePrintPreview);
  EXPECT_EQ(dialogs_.previews, 1);
  EXPECT_TRUE(Send(cmd::kFilePageSetup));
}

TEST_F(Shell, EditCommandsWorkThroughTheirIdentifiers) {
  ASSERT_TRUE(Start());
  QTest::keyClicks(&View(), "abc");
  // The end is not included: from 1 to 2 selects just the b.
  View().Window().Select(1, 2);
  Send(cmd::kEditCopy);
  EXPECT_EQ(QApplication::clipboard()->text(), "b");
  Send(cmd::kEditCut);
  EXPECT_EQ(Text(), "ac");
  // Undo brings the b back to the text but leaves the clipboard alone, so it can still be pasted
  // below.
  Send(cmd::kEditUndo);
  EXPECT_EQ(Text(), "abc");
  // An empty selection after the last character places the caret there, so the paste adds and
  // replaces nothing.
  View().Window().Select(3, 3);
  Send(cmd::kEditPaste);
  EXPECT_EQ(Text(), "abcb");

  // The pane commands must be accepted and leave the text as it is.
  EXPECT_TRUE(Send(cmd::kNextPane));
  EXPECT_TRUE(Send(cmd::kPrevPane));
  EXPECT_EQ(Text(), "abcb");
  // An id that belongs to no command is reported as not handled.
  EXPECT_FALSE(Send(12345));
}

TEST_F(Shell, KeepsTheCommunicationSettingsFromRunToRun) {
  ASSERT_TRUE(Start());
  CommSettings changed;
  changed.port = 3;
  changed.protocol = 1;
  changed.timeout = 25;
  changed.baudrate = 7;
  changed.bytesize = 0;
  changed.stopbits = 1;
  changed.parity = 2;
  changed.delay = 5;
  View().SetSettings(changed);
  // The text is unmodified, so the exit asks nothing.
  Send(cmd::kAppExit);
  ASSERT_TRUE(Start());  // a new run: the old view is gone, its settings written
  // Compares the whole structure, so a field lost on the way to the store or back would show.
  EXPECT_EQ(View().Settings(), changed);
}

}  // namespace
}  // namespace pqv::test
