/*
 * Round trips through real files in a temporary folder check that saving and loading keep the
 * bytes, that the opening limit is exact to the byte, and that failures are worded as expected.
 * Digit grouping is checked on its own, without files.
 */
#include "app/document_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace pqv {
namespace {

// Each test gets a folder of its own, removed with its contents when the fixture is destroyed.
class DocumentFileTest : public ::testing::Test {
 protected:
  QString Path(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir;
};

TEST_F(DocumentFileTest, WritesAndReadsExactlyTheBytes) {
  std::string bytes;
  // All 256 byte values, so that a NUL, a lone CR or LF, or a byte above 0x7F that got converted
  // or cut the text short would show.
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  bytes += "\r\n\n\r";  // and no line end is added after the last line
  QString reason;
  ASSERT_TRUE(WriteDocumentFile(Path("all.txt"), bytes, &reason)) << reason.toStdString();
  ReadResult read = ReadDocumentFile(Path("all.txt"));
  ASSERT_EQ(read.status, ReadStatus::kRead);
  EXPECT_EQ(read.bytes, bytes);

  // An empty file counts as read, not as failed: the first read returns 0 and ends the loop.
  ASSERT_TRUE(WriteDocumentFile(Path("empty.txt"), "", &reason));
  read = ReadDocumentFile(Path("empty.txt"));
  EXPECT_EQ(read.status, ReadStatus::kRead);
  EXPECT_EQ(read.bytes, "");
}

TEST_F(DocumentFileTest, RefusesFilesAboveTheLimit) {
  QString reason;
  std::string at_limit(static_cast<std::size_t>(kMaxOpenBytes), 'x');
  ASSERT_TRUE(WriteDocumentFile(Path("limit.txt"), at_limit, &reason));
  // One byte is enough to tip the result: the limit itself opens, 67,108,865 bytes do not.
  ASSERT_TRUE(WriteDocumentFile(Path("over.txt"), at_limit + "y", &reason));
  ReadResult read = ReadDocumentFile(Path("limit.txt"));
  EXPECT_EQ(read.status, ReadStatus::kRead);
  EXPECT_EQ(read.bytes.size(), 67108864u);
  read = ReadDocumentFile(Path("over.txt"));
  EXPECT_EQ(read.status, ReadStatus::kTooLarge);
  EXPECT_TRUE(read.bytes.empty());
  EXPECT_EQ(read.reason.toStdString(), "该文件有 67,108,865 字节, 本程序最多打开 67,108,864 字节的文件。");
  EXPECT_TRUE(TooLargeToReopen(kMaxOpenBytes + 1));
  EXPECT_FALSE(TooLargeToReopen(kMaxOpenBytes));
}

TEST(GroupedDigits, PutsACommaBetweenThousands) {
  EXPECT_EQ(GroupedDigits(0), "0");
  EXPECT_EQ(GroupedDigits(999), "999");
  EXPECT_EQ(GroupedDigits(1000), "1,000");
  EXPECT_EQ(GroupedDigits(1048575), "1,048,575");
  // The sign must not count as a digit, or a comma would follow it.
  EXPECT_EQ(GroupedDigits(-123456), "-123,456");
}

// The common causes in our words, the system's text on the line below.
TEST_F(DocumentFileTest, ReportsWhatCannotBeRead) {
  ReadResult read = ReadDocumentFile(Path("missing.txt"));
  EXPECT_EQ(read.status, ReadStatus::kFailed);
  EXPECT_EQ(read.reason.section(u'\n', 0, 0).toStdString(), "找不到该文件。");
  EXPECT_TRUE(read.reason.section(u'\n', 1).startsWith(QString::fromUtf8("系统信息: "))) << read.reason.toStdString();
  // The folder exists, so the wording must come from the directory check rather than the one for
  // missing files.
  read = ReadDocumentFile(dir.path());  // a directory
  EXPECT_EQ(read.status, ReadStatus::kFailed);
  EXPECT_EQ(read.reason.section(u'\n', 0, 0).toStdString(), "这是一个文件夹, 不是文件。");
}

}  // namespace
}  // namespace pqv
