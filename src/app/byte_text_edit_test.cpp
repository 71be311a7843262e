#include "app/byte_text_edit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QMenu>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <random>

#include "app/editor_text_window.h"
#include "core/cp936_text.h"

namespace pqv {
namespace {

// The widget in a window that binds the accelerators, as the frame does.
class ByteTextEditKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    frame.setCentralWidget(edit);
    for (QKeySequence key : {QKeySequence("Ctrl+C"), QKeySequence("Ctrl+X"),
                             QKeySequence("Ctrl+V"), QKeySequence("Ctrl+Z"),
                             QKeySequence("Shift+Del"), QKeySequence("Shift+Ins"),
                             QKeySequence("Ctrl+Ins"), QKeySequence("Alt+Backspace")}) {
      auto* action = new QAction(&frame);
      action->setShortcut(key);
      QObject::connect(action, &QAction::triggered, [this, key] { fired.push_back(key); });
      frame.addAction(action);
    }
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    edit->setFocus();
    window.SetText("abc\r\ndef");
    window.Select(1, 2);
  }

  QMainWindow frame;
  ByteTextEdit* edit = new ByteTextEdit;
  EditorTextWindow window{*edit};
  std::vector<QKeySequence> fired;
};

TEST_F(ByteTextEditKeys, KeysBoundToNothingDoNothing) {
  const Qt::Key keys[] = {Qt::Key_A, Qt::Key_Y, Qt::Key_K, Qt::Key_T, Qt::Key_M, Qt::Key_Q,
                          Qt::Key_N, Qt::Key_I, Qt::Key_H, Qt::Key_Return};
  for (Qt::Key key : keys) {
    QTest::keyClick(edit, key, Qt::ControlModifier);
    EXPECT_EQ(window.Text(), "abc\r\ndef") << "Ctrl+" << QKeySequence(key).toString().toStdString();
    EXPECT_EQ(window.SelectionStart(), 1u);
    EXPECT_EQ(window.SelectionEnd(), 2u);
  }
  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // no redo either
  EXPECT_EQ(window.Text(), "abc\r\ndef");
  EXPECT_TRUE(fired.empty());
}

TEST_F(ByteTextEditKeys, EditCommandKeysReachTheAccelerators) {
  const char* keys[] = {"Ctrl+C", "Ctrl+X", "Ctrl+V", "Ctrl+Z",
                        "Shift+Del", "Shift+Ins", "Ctrl+Ins", "Alt+Backspace"};
  for (const char* key : keys) {
    fired.clear();
    QKeySequence sequence(key);
    QTest::keySequence(edit, sequence);
    EXPECT_EQ(fired, std::vector<QKeySequence>{sequence}) << key;
    EXPECT_EQ(window.Text(), "abc\r\ndef") << key << " changed the text by itself";
  }
}

TEST_F(ByteTextEditKeys, TypingMovingAndDeletingStillWork) {
  window.Select(0, 0);
  QTest::keyClick(edit, Qt::Key_End);
  QTest::keyClicks(edit, "X");
  QTest::keyClick(edit, Qt::Key_Right, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClick(edit, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, "\t1");
  EXPECT_EQ(window.Text(), "\t1def");
}

TEST_F(ByteTextEditKeys, TypingAndPastingStopAtTheWindowsLimit) {
  const std::size_t limit = 1048575;
  // One byte short of the limit, a Chinese character (two bytes) at its end.
  window.SetText(std::string(limit - 3, 'a') + "\xd6\xd0");
  window.Select(static_cast<std::ptrdiff_t>(limit), static_cast<std::ptrdiff_t>(limit));
  QTest::keyClicks(edit, "bc");  // the b fits, the c does not
  EXPECT_EQ(window.Text().size(), limit);
  EXPECT_EQ(window.Text().substr(limit - 3), "\xd6\xd0" "b");
  QTest::keyClick(edit, Qt::Key_Return);  // CR LF does not fit either
  QApplication::clipboard()->setText("x");
  edit->paste();
  EXPECT_EQ(window.Text().size(), limit);

  // Typing over a selection frees its bytes first.
  window.Select(0, 2);
  QKeyEvent zhong(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("中"));  // two bytes for two
  QApplication::sendEvent(edit, &zhong);
  EXPECT_EQ(window.Text().substr(0, 3), "\xd6\xd0" "a");
  EXPECT_EQ(window.Text().size(), limit);

  // The program's own insertions are not limited: nothing received is lost.
  window.Select(-1, -1);
  window.ReplaceSelection("more");
  EXPECT_EQ(window.Text().size(), limit + 4);
}

TEST_F(ByteTextEditKeys, RefusalsSayWhyInTheStatusBar) {
  const std::size_t limit = 1048575;
  QSignalSpy refused(edit, &ByteTextEdit::refused);
  window.SetText(std::string(limit, 'a'));
  window.Select(0, 0);
  QTest::keyClicks(edit, "x");
  ASSERT_EQ(refused.size(), 1);
  const QString why = refused[0][0].toString();
  EXPECT_TRUE(why.contains("1,048,575")) << why.toStdString();

  edit->setReadOnly(true);  // as while a download runs
  QTest::keyClicks(edit, "x");
  ASSERT_EQ(refused.size(), 2);
  EXPECT_TRUE(refused[1][0].toString().contains(QStringLiteral("只读")));
  EXPECT_EQ(window.Text().size(), limit);
}

// A text the program put there beyond the limit: every correction arrives,
// nothing makes it grow past its size, and the program may still add to it.
TEST_F(ByteTextEditKeys, ATextAboveTheLimitCanBeCorrectedButNotGrown) {
  const std::size_t limit = 1048575;
  std::string line = "P1,,500000.000,3000000.000,10.000\r\n";
  std::string text;
  while (text.size() < limit + 100000) text += line;
  const std::size_t size = text.size();
  window.SetText(text);
  EXPECT_EQ(edit->Bytes(), size);
  EXPECT_EQ(edit->Allowance(), size);
  QSignalSpy refused(edit, &ByteTextEdit::refused);

  // A coordinate corrected in the middle: the digits deleted, the new ones typed.
  const std::size_t at = size / 2 / line.size() * line.size() + 6;  // "500000.000" of a line
  window.Select(static_cast<std::ptrdiff_t>(at), static_cast<std::ptrdiff_t>(at + 10));
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, "500123.456");
  std::string expected = text;
  expected.replace(at, 10, "500123.456");
  EXPECT_EQ(window.Text(), expected);
  EXPECT_EQ(refused.size(), 0);

  // Typing over a selection, replacing it with as many bytes or fewer.
  window.Select(0, 2);
  QTest::keyClicks(edit, "Q");
  expected.replace(0, 2, "Q");
  EXPECT_EQ(window.Text(), expected);
  // One byte is free now: the first fits, the next is refused with its reason.
  QTest::keyClicks(edit, "RS");
  expected.insert(1, "R");
  EXPECT_EQ(window.Text(), expected);
  ASSERT_EQ(refused.size(), 1);
  EXPECT_TRUE(refused[0][0].toString().contains(QString::number(size).right(3)));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(refused.size(), 2);

  // A paste that does not fit is refused whole; one that does goes in.
  window.Select(0, 1);
  QApplication::clipboard()->setText("XYZ");
  edit->paste();
  EXPECT_EQ(window.Text(), expected);
  EXPECT_EQ(refused.size(), 3);
  window.Select(0, 3);
  edit->paste();
  expected.replace(0, 3, "XYZ");
  EXPECT_EQ(window.Text(), expected);

  // Undo takes the edits back, never beyond what the text was.
  while (edit->document()->isUndoAvailable()) edit->undo();
  EXPECT_EQ(window.Text(), text);
  EXPECT_EQ(edit->Bytes(), size);

  // The program adds to the text: the user may now take it that far.
  window.Select(-1, -1);
  window.AppendAtEnd("P2,,1.000,2.000,3.000\r\n");
  EXPECT_EQ(edit->Allowance(), size + 23);
  window.Select(0, 2);
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, "ab");
  EXPECT_EQ(edit->Bytes(), size + 23);

  // A new, empty text: the limit holds again.
  window.SetText("");
  EXPECT_EQ(edit->Allowance(), limit);
}

// The count the window keeps follows every kind of edit: lines split, joined,
// Chinese characters, undo and redo.
TEST(ByteTextEditCount, FollowsEveryEdit) {
  ByteTextEdit edit;
  EditorTextWindow window{edit};
  std::mt19937 random(22);
  window.SetText("ab\r\n\xd6\xd0\r\ncd");
  const QString pieces[] = {QStringLiteral("x"), QStringLiteral("\n"), QStringLiteral("中文"),
                            QStringLiteral("1\n2\n3")};
  for (int step = 0; step < 300; ++step) {
    QTextCursor cursor = edit.textCursor();
    const int length = edit.document()->characterCount() - 1;
    const int from = std::uniform_int_distribution<int>(0, length)(random);
    const int to = std::uniform_int_distribution<int>(from, std::min(length, from + 4))(random);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    switch (step % 5) {
      case 0: case 1: case 2:
        cursor.insertText(pieces[random() % std::size(pieces)]);
        break;
      case 3:
        cursor.removeSelectedText();
        break;
      case 4:
        if (random() % 2) edit.undo(); else edit.redo();
        break;
    }
    ASSERT_EQ(edit.Bytes(), window.Text().size()) << "step " << step;
  }
}

}  // namespace
}  // namespace pqv

namespace pqv {
namespace {

// How the window's font draws one character.
QImage Drawn(const QFont& font, char16_t c) {
  QImage image(48, 48, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QRect(0, 0, 48, 48), Qt::AlignCenter, QString(QChar(c)));
  return image;
}

// A lone LF, an STX and a stray byte each look like themselves: the control
// pictures are drawn, not the empty box of a missing character.
TEST(TextWindowFont, ControlBytesShowMarksOfTheirOwn) {
  ByteTextEdit edit;
  EXPECT_EQ(edit.font(), TextWindowFont());
  const std::u16string shown = Cp936ToDisplay(std::string_view("\n\x02\xff", 3));
  ASSERT_EQ(shown.size(), 3u);
  const QImage lf = Drawn(edit.font(), shown[0]);
  const QImage stx = Drawn(edit.font(), shown[1]);
  const QImage stray = Drawn(edit.font(), shown[2]);
  const QImage missing = Drawn(edit.font(), u'\xEFFE');  // a character no font has
  EXPECT_NE(lf, stx);
  EXPECT_NE(lf, stray);
  EXPECT_NE(stx, stray);
  EXPECT_NE(lf, missing);
  EXPECT_NE(stx, missing);
  QImage blank(48, 48, QImage::Format_RGB32);
  blank.fill(Qt::white);
  EXPECT_NE(lf, blank);
  EXPECT_NE(stx, blank);
}

// The right button's menu: the editing commands in Chinese, each enabled
// where it can act, and each doing what it says.
TEST(ByteTextEditMenu, OffersTheEditingCommandsWhereTheyCanAct) {
  ByteTextEdit edit;
  EditorTextWindow window(edit);
  window.SetText("abc");
  auto texts = [&] {
    std::unique_ptr<QMenu> menu(edit.CreateEditMenu(nullptr));
    QStringList shown;
    for (QAction* action : menu->actions()) {
      if (!action->isSeparator()) shown << action->text() + (action->isEnabled() ? "" : " -");
    }
    return shown;
  };
  auto run = [&](const QString& text) {
    std::unique_ptr<QMenu> menu(edit.CreateEditMenu(nullptr));
    for (QAction* action : menu->actions()) {
      if (action->text() == text) action->trigger();
    }
  };
  QApplication::clipboard()->setText(QStringLiteral("x"));
  EXPECT_EQ(texts(), QStringList({"撤消(&U) -", "重做(&R) -", "剪切(&T) -", "复制(&C) -", "粘贴(&P)", "删除(&D) -",
                                  "全选(&A)"}));
  run("全选(&A)");
  EXPECT_EQ(texts(), QStringList({"撤消(&U) -", "重做(&R) -", "剪切(&T)", "复制(&C)", "粘贴(&P)", "删除(&D)",
                                  "全选(&A)"}));
  run("删除(&D)");
  EXPECT_EQ(window.Text(), "");
  run("撤消(&U)");
  EXPECT_EQ(window.Text(), "abc");
  run("重做(&R)");
  EXPECT_EQ(window.Text(), "");
  run("粘贴(&P)");
  EXPECT_EQ(window.Text(), "x");
  // Read-only, as while a download runs: only what changes nothing.
  edit.selectAll();
  edit.setReadOnly(true);
  EXPECT_EQ(texts(), QStringList({"撤消(&U) -", "重做(&R) -", "剪切(&T) -", "复制(&C)", "粘贴(&P) -", "删除(&D) -",
                                  "全选(&A)"}));
}

}  // namespace
}  // namespace pqv
