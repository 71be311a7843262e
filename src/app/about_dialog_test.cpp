#include "app/about_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace pqv {
namespace {

TEST(AboutDialog, ShowsTheIconTheNameAndOk) {
  CAboutDlg dialog;
  EXPECT_EQ(dialog.windowTitle(), "关于 岚曜全站仪传输软件");
  QList<QLabel*> labels = dialog.findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 2);
  EXPECT_FALSE(labels[0]->pixmap().isNull());
  EXPECT_EQ(labels[1]->text(), "岚曜 TQX 系列全站仪传输软件");
  QPushButton* ok = dialog.findChild<QPushButton*>("1");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), "确定");
  EXPECT_TRUE(ok->isDefault());
}

TEST(AboutDialog, OkEnterAndEscCloseIt) {
  const std::function<void(CAboutDlg&)> ways[] = {
      [](CAboutDlg& dialog) { dialog.findChild<QPushButton*>("1")->click(); },
      [](CAboutDlg& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); },
      [](CAboutDlg& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
  };
  for (const auto& close : ways) {
    CAboutDlg dialog;
    dialog.show();
    ASSERT_TRUE(dialog.isVisible());
    close(dialog);
    EXPECT_FALSE(dialog.isVisible());
  }
}

}  // namespace
}  // namespace pqv
