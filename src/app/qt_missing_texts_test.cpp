// The file dialog's type column in Chinese: folders in the program's words,
// files by the MIME database's Chinese names (the GUI tests install the
// translation as the program does).
#include "app/qt_missing_texts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace pqv {
namespace {

TEST(QtMissingChineseTexts, TheFileDialogsTypesAreChinese) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("jobs"));
  QFile text(dir.filePath("site.txt"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("A1,,1.000,2.000,3.000\r\n");
  text.close();

  QFileSystemModel model;
  QSignalSpy loaded(&model, &QFileSystemModel::directoryLoaded);
  const QModelIndex root = model.setRootPath(dir.path());
  ASSERT_TRUE(loaded.wait(5000));
  constexpr int kTypeColumn = 2;
  const auto type_of = [&](const char* name) {
    return model.index(model.index(dir.filePath(name)).row(), kTypeColumn, root).data().toString();
  };
  EXPECT_EQ(type_of("jobs"), QStringLiteral("文件夹"));
  // What the MIME database calls a text file in Chinese (shared-mime-info: 纯文本文档).
  const QString text_type = type_of("site.txt");
  EXPECT_TRUE(text_type.contains(QStringLiteral("文本"))) << text_type.toStdString();

  // Everything else is left to Qt's own translation.
  EXPECT_TRUE(QtMissingChineseTexts().translate("QFileDialog", "Cancel", nullptr, -1).isNull());
}

}  // namespace
}  // namespace pqv
