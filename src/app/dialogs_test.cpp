// The boxes the program shows the user: Qt's own buttons in Chinese, and wide
// enough for their caption.
#include "app/dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>


namespace pqv {
namespace {

// Shows the box as the program does, hands it to look at, then presses its
// default button.
MessageAnswer ShowAndLook(const MessageBoxRequest& request, const std::function<void(QMessageBox&)>& look) {
  bool looked = false;
  QElapsedTimer clock;
  clock.start();
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible() || looked) {
      // Whatever else came up is closed, rather than waited for forever.
      if (clock.elapsed() > 5000 && QApplication::activeModalWidget()) QApplication::activeModalWidget()->close();
      return;
    }
    looked = true;
    look(*box);
    box->defaultButton() ? box->defaultButton()->click() : box->buttons().first()->click();
  });
  poll.start(5);
  QtDialogs dialogs;
  MessageAnswer answer = dialogs.ShowMessage(nullptr, request);
  EXPECT_TRUE(looked);
  return answer;
}

TEST(QtDialogs, StandardButtonsSpeakChinese) {
  const QString caption = QString::fromUtf8("TQX全站仪提醒您");
  ShowAndLook({caption, QString::fromUtf8("通讯结束"), MessageButtons::kOk, MessageIcon::kNone, {}},
              [](QMessageBox& box) {
                EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QString::fromUtf8("确定"));
              });
  ShowAndLook({caption, QString::fromUtf8("文本尚未存盘,是否继续?"), MessageButtons::kYesNo,
               MessageIcon::kNone, {}},
              [](QMessageBox& box) {
                EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QString::fromUtf8("是")));
                EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(QString::fromUtf8("否")));
              });
  // Qt's own dialogs use the same translation.
  QDialogButtonBox buttons(QDialogButtonBox::Cancel);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("取消"));
}

TEST(QtDialogs, ShortNoticesAreWideEnoughForTheirCaption) {
  const QString caption = QString::fromUtf8("TQX全站仪提醒您");
  const int caption_width = QFontMetrics(QApplication::font()).horizontalAdvance(caption);
  for (const char* text : {"通讯结束", "通讯超时", "转换失败", "文本尚未存盘,是否继续?"}) {
    MessageBoxRequest request{caption, QString::fromUtf8(text), MessageButtons::kOk, MessageIcon::kNone, {}};
    if (std::string(text).find("是否") != std::string::npos) request.buttons = MessageButtons::kYesNo;
    ShowAndLook(request, [&](QMessageBox& box) {
      EXPECT_GE(box.width(), CaptionFitWidth(caption)) << text;
      EXPECT_GT(box.width(), caption_width + 100) << text;
    });
  }
}

}  // namespace
}  // namespace pqv
