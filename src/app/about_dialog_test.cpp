/*
 * Builds the real About box and checks it from outside: first its title, labels and button, then
 * the ways of closing it. The labels are reached by position and the button by its object name
 * "1", so both tests depend on how the constructor builds the box.
 */
#include "app/about_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "core/version.h"

namespace pqv {
namespace {

TEST(AboutDialog, ShowsTheIconTheNameTheVersionTheCopyrightTheLicenceAndOk) {
  CAboutDlg dialog;
  EXPECT_EQ(dialog.windowTitle(), "关于 岚曜全站仪传输软件");
  QList<QLabel*> labels = dialog.findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 5);
  EXPECT_FALSE(labels[0]->pixmap().isNull());
  EXPECT_EQ(labels[1]->text(), "岚曜 TQX 系列全站仪传输软件");
  EXPECT_EQ(labels[2]->text(), QStringLiteral("版本 ") + kVersion);
  EXPECT_EQ(labels[3]->text(), QStringLiteral("版权所有 (C) 2026 Orvantis"));
  EXPECT_EQ(labels[4]->text(), QStringLiteral("许可证: GPL-3.0-or-later"));
  // Each line fits the box.
  for (QLabel* label : labels.mid(1)) {
    EXPECT_LE(label->x() + label->sizeHint().width(), dialog.width()) << label->text().toStdString();
  }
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
    // A new box for each way, since the last one is already closed; show() returns at once, where
    // exec() would block the loop.
    CAboutDlg dialog;
    dialog.show();
    ASSERT_TRUE(dialog.isVisible());
    close(dialog);
    EXPECT_FALSE(dialog.isVisible());
  }
}

}  // namespace
}  // namespace pqv
