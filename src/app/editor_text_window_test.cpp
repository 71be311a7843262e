#include "app/editor_text_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <random>

#include "app/byte_text_edit.h"

namespace pqv {
namespace {

class EditorTextWindowTest : public ::testing::Test {
 protected:
  ByteTextEdit edit;
  EditorTextWindow window{edit};
};

TEST_F(EditorTextWindowTest, HoldsEveryByteStringExactly) {
  std::mt19937 rng(120);
  const std::string samples[] = {
      "A\r\n\nB\r\n",                                    // CR LF LF
      std::string("\x02 1\x03\r\n\x04\0end", 11),        // STX, ETX, EOT, NUL
      "\r\r\n\n\n\r",                                    // lone CR and LF
      "\xd6\xd0\xce\xc4\x81\xff\x80\xfe\r\n",            // 中文, invalid bytes, euro
  };
  for (const std::string& bytes : samples) {
    window.SetText(bytes);
    EXPECT_EQ(window.Text(), bytes);
  }
  for (int round = 0; round < 50; ++round) {
    std::string bytes(rng() % 300, '\0');
    for (char& b : bytes) b = static_cast<char>(rng() % 3 ? rng() % 256 : "\r\n\x81"[rng() % 3]);
    window.SetText(bytes);
    ASSERT_EQ(window.Text(), bytes) << "round " << round;
  }
}

TEST_F(EditorTextWindowTest, OperationsCountBytes) {
  window.SetText("\xd6\xd0" "ab\r\ncd");  // 中 ab CR LF cd: 8 bytes
  window.Select(2, 4);                    // "ab"
  EXPECT_EQ(window.SelectionStart(), 2u);
  EXPECT_EQ(window.SelectionEnd(), 4u);
  window.ReplaceSelection("\xce\xc4");  // 文
  EXPECT_EQ(window.Text(), "\xd6\xd0\xce\xc4\r\ncd");
  EXPECT_EQ(window.SelectionStart(), 4u);  // the caret stands behind the insertion
  EXPECT_EQ(window.SelectionEnd(), 4u);

  window.Select(4, 6);  // the line break, two bytes
  window.Clear();
  EXPECT_EQ(window.Text(), "\xd6\xd0\xce\xc4" "cd");

  window.Select(1, 1);  // inside 中: its start
  EXPECT_EQ(window.SelectionStart(), 0u);
  window.Select(3, 100);  // from inside 文 to beyond the end
  EXPECT_EQ(window.SelectionStart(), 2u);
  EXPECT_EQ(window.SelectionEnd(), 6u);
  window.Select(0, -1);
  EXPECT_EQ(window.SelectionEnd(), 6u);
  window.Select(5, 2);  // reversed
  EXPECT_EQ(window.SelectionStart(), 2u);
  EXPECT_EQ(window.SelectionEnd(), 5u);
  window.Select(-1, 0);  // no selection, caret where it started
  EXPECT_EQ(window.SelectionStart(), 2u);
  EXPECT_EQ(window.SelectionEnd(), 2u);
}

TEST_F(EditorTextWindowTest, ReadOnlyStopsClearButNotTheProgramsOwnChanges) {
  window.SetText("keep");
  window.SetReadOnly(true);
  window.Select(0, -1);
  window.Clear();
  EXPECT_EQ(window.Text(), "keep");
  window.Select(4, 4);
  window.ReplaceSelection("\r\nline\r\n");
  EXPECT_EQ(window.Text(), "keep\r\nline\r\n");
  window.SetText("new");
  EXPECT_EQ(window.Text(), "new");
  EXPECT_TRUE(edit.isReadOnly());
  window.SetReadOnly(false);
  window.Select(0, -1);
  window.Clear();
  EXPECT_EQ(window.Text(), "");
}

TEST_F(EditorTextWindowTest, ReplacingTheSelectionCannotBeUndone) {
  window.SetText("");
  QTest::keyClicks(&edit, "ab");
  window.Select(2, 2);
  window.ReplaceSelection("cd");
  edit.undo();
  EXPECT_EQ(window.Text(), "abcd");
}

TEST_F(EditorTextWindowTest, TypedAndPastedTextIsStoredAsCodePage936) {
  window.SetText("");
  QTest::keyClicks(&edit, "x");
  QTest::keyClick(&edit, Qt::Key_Return);
  QTest::keyClick(&edit, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(&edit, "y");
  EXPECT_EQ(window.Text(), "x\r\n\r\ny");

  // A pasted text: a line break from another system, Chinese, a character
  // the code page lacks (shown and stored as '?'), a control byte's mark.
  QApplication::clipboard()->setText(QString::fromUtf8("\r\n中\n\xF0\x9F\x98\x80\xE2\x90\x82"));
  edit.paste();
  EXPECT_EQ(window.Text(), "x\r\n\r\ny\r\n\xd6\xd0\r\n?\x02");
  EXPECT_TRUE(edit.toPlainText().endsWith(QString::fromUtf8("?\xE2\x90\x82")));
}

TEST_F(EditorTextWindowTest, CopyAndPasteKeepTheBytes) {
  const std::string bytes("\x01\n\r\x81 \xd6\xd0\r\n\x7f\xff", 12);
  window.SetText(bytes);
  window.Select(0, -1);
  edit.copy();
  window.SetText("");
  edit.paste();
  EXPECT_EQ(window.Text(), bytes);
}

TEST_F(EditorTextWindowTest, EveryChangeIsSignalled) {
  int changes = 0;
  QObject::connect(&edit, &ByteTextEdit::contentChanged, [&] { ++changes; });
  window.SetText("abc");
  EXPECT_GT(changes, 0);
  changes = 0;
  window.Select(1, 2);
  window.ShowCaret();
  window.SetReadOnly(true);
  window.SetReadOnly(false);
  EXPECT_EQ(changes, 0);
  window.ReplaceSelection("x");
  EXPECT_GT(changes, 0);
}

}  // namespace
}  // namespace pqv
