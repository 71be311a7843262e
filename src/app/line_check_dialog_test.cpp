// The line check in the window, on the UART model of a line whose instrument
// is set otherwise than the port.
#include "app/line_check_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include "serial/testing/uart_line.h"

namespace pqv {
namespace {

CommSettings At9600() {
  CommSettings settings;
  settings.baudrate = 3;
  return settings;
}

std::string Text() {
  std::string text;
  for (int i = 0; i < 3; ++i) text += "+P" + std::to_string(i) + "  x+003568512 y+004921337 z+000048652\r\n";
  return text;
}

bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 500 && !done(); ++i) QTest::qWait(10);
  return done();
}

// The dialog at 9600 8N1, shown and receiving, on a line from an instrument set so.
class LineCheckDialogTest : public ::testing::Test {
 protected:
  void Open(const LineSettings& instrument) {
    line_->SetInstrument(instrument);
    dialog_ = std::make_unique<LineCheckDialog>(At9600(), test::OpenUart(line_));
    dialog_->show();
    ASSERT_TRUE(WaitFor([&] { return line_->Opened() == 1; }));
  }
  std::shared_ptr<test::UartLine> line_ = std::make_shared<test::UartLine>();
  std::unique_ptr<LineCheckDialog> dialog_;
};

TEST_F(LineCheckDialogTest, NamesTheWrongSettingAndAppliesNothingByItself) {
  ASSERT_NO_FATAL_FAILURE(Open({4800, 8, 0, 0}));
  LineCheckDialog& dialog = *dialog_;
  test::UartLine* line = line_.get();
  EXPECT_FALSE(dialog.ApplyButton()->isEnabled());
  line->Answer(Text());
  ASSERT_TRUE(WaitFor([&] { return dialog.ApplyButton()->isEnabled(); }));
  EXPECT_TRUE(dialog.Verdict()->text().startsWith("波特率可能不对")) << dialog.Verdict()->text().toStdString();
  EXPECT_TRUE(dialog.Counts()->text().contains("帧错误")) << dialog.Counts()->text().toStdString();
  EXPECT_TRUE(WaitFor([&] { return dialog.Dump()->toPlainText().startsWith("00000000 "); }));
  EXPECT_EQ(dialog.Suggested(), At9600()) << "nothing suggested before 应用";

  QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  CommSettings expected = At9600();
  expected.baudrate = 2;  // 4800, the nearest rate below
  EXPECT_EQ(dialog.Suggested(), expected);
}

TEST_F(LineCheckDialogTest, TheRightSettingsGetNoSuggestion) {
  ASSERT_NO_FATAL_FAILURE(Open({9600, 8, 0, 0}));
  LineCheckDialog& dialog = *dialog_;
  test::UartLine* line = line_.get();
  line->Answer(Text());
  ASSERT_TRUE(WaitFor([&] { return dialog.Verdict()->text() == "通讯参数与收到的数据相符"; }))
      << dialog.Verdict()->text().toStdString();
  EXPECT_FALSE(dialog.ApplyButton()->isEnabled());
  QTest::mouseClick(dialog.StartStopButton(), Qt::LeftButton);  // 停止
  EXPECT_EQ(dialog.StartStopButton()->text(), "开始");
  // Every byte is in the dump, the last line too.
  const int lines = static_cast<int>((Text().size() + 15) / 16);
  EXPECT_TRUE(WaitFor([&] { return dialog.Dump()->document()->blockCount() == lines; }))
      << dialog.Dump()->toPlainText().toStdString();
}

}  // namespace
}  // namespace pqv
