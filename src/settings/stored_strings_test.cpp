// Strings written into Qt's settings file without Qt (core/stored_settings.h),
// as pqv120-cli writes the archive's head, read back by Qt, and the other way
// round: byte for byte the line Qt writes, and every other key kept.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

#include "core/stored_settings.h"

namespace pqv {
namespace {

// Values Qt escapes or quotes, and ones it keeps as they are.
const char* const kValues[] = {
    "/home/u/archive.sqlite",
    "/home/测量/传输记录.sqlite",
    "pqv120-archive-head 1\nseals 3\nhash 0a1b\nsealed 1700000000000\n",
    "a,b \"q\" c\\d;e\t=f",
    " lead",
    "trail ",
    "@x",
    "@Variant(\\0)",
    "\x01" "12ab\x1f" "Z\r\a\b\f\v",
    "\x7f~",
    "",
};

std::string ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "";
}

// The line of key in a file Qt wrote with nothing else in it (its line break,
// "\r\n" on Windows, left out).
std::string QtLine(const QString& dir, const char* value) {
  const QString path = dir + "/qt-line.ini";
  QFile::remove(path);
  {
    QSettings store(path, QSettings::IniFormat);
    store.setValue("Archive/head", QString::fromUtf8(value));
  }
  const std::string text = ReadAll(path);
  const std::size_t start = text.find("head=");
  return text.substr(start, text.find_first_of("\r\n", start) - start);
}

TEST(StoredStrings, WhatIsWrittenWithoutQtQtReadsBackAndWritesSo) {
  QTemporaryDir dir;
  const QString path = dir.filePath("store.ini");
  {
    // A store the window has written, with a group of its own and a list.
    QSettings store(path, QSettings::IniFormat);
    store.setValue("port", 3);
    store.setValue("LineWork/code_table", QStringLiteral("/home/测量/编码表.csv"));
    store.setValue("Archive/enabled", false);
    store.setValue("Recent/files", QStringList{"a", "b,c"});
  }
  for (const char* value : kValues) {
    SCOPED_TRACE(value);
    const std::string before = ReadAll(path);
    const std::optional<std::string> after =
        SettingsFileWithStrings(before, "Archive", {{"head_path", "/p/归档"}, {"head", value}});
    ASSERT_TRUE(after);
    EXPECT_NE(after->find(QtLine(dir.path(), value) + "\n"), std::string::npos) << *after;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(after->data(), static_cast<qint64>(after->size()));
    file.close();

    QSettings store(path, QSettings::IniFormat);
    EXPECT_EQ(store.value("Archive/head").toString(), QString::fromUtf8(value));
    EXPECT_EQ(store.value("Archive/head_path").toString(), QStringLiteral("/p/归档"));
    EXPECT_EQ(store.value("port").toInt(), 3);
    EXPECT_EQ(store.value("LineWork/code_table").toString(), QStringLiteral("/home/测量/编码表.csv"));
    EXPECT_FALSE(store.value("Archive/enabled", true).toBool());
    EXPECT_EQ(store.value("Recent/files").toStringList(), (QStringList{"a", "b,c"}));
    EXPECT_EQ(store.allKeys().size(), 6);
  }
}

TEST(StoredStrings, WhatQtWritesIsReadWithoutQt) {
  for (const char* value : kValues) {
    SCOPED_TRACE(value);
    QTemporaryDir dir;
    const QString path = dir.filePath("store.ini");
    {
      QSettings store(path, QSettings::IniFormat);
      store.setValue("head", QStringLiteral("of General"));
      store.setValue("Archive/head", QString::fromUtf8(value));
      store.setValue("Other/head", QStringLiteral("of another group"));
    }
    EXPECT_EQ(SettingsFileString(ReadAll(path), "Archive", "head"), value);
  }
}

TEST(StoredStrings, QtsOwnBooleansReadAsQtReadsThem) {
  for (const bool on : {true, false}) {
    QTemporaryDir dir;
    const QString path = dir.filePath("store.ini");
    {
      QSettings store(path, QSettings::IniFormat);
      store.setValue("Archive/enabled", on);
    }
    const std::optional<std::string> read = SettingsFileString(ReadAll(path), "Archive", "enabled");
    ASSERT_TRUE(read);
    EXPECT_EQ(StoredBool(*read), on);
  }
  for (const char* text : {"", "0", "FALSE", "false", "1", "yes", "true"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(StoredBool(text), QVariant(QString::fromUtf8(text)).toBool());
  }
}

}  // namespace
}  // namespace pqv
