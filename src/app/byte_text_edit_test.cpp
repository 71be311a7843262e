#include "app/byte_text_edit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QImage>
#include <QPainter>
#include <QTest>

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

}  // namespace
}  // namespace pqv
