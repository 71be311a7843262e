#include "app/document_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace pqv {
namespace {

class DocumentFileTest : public ::testing::Test {
 protected:
  QString Path(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir;
};

TEST_F(DocumentFileTest, WritesAndReadsExactlyTheBytes) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  bytes += "\r\n\n\r";  // and no line end is added after the last line
  QString reason;
  ASSERT_TRUE(WriteDocumentFile(Path("all.txt"), bytes, &reason)) << reason.toStdString();
  ReadResult read = ReadDocumentFile(Path("all.txt"));
  ASSERT_EQ(read.status, ReadStatus::kRead);
  EXPECT_EQ(read.bytes, bytes);

  ASSERT_TRUE(WriteDocumentFile(Path("empty.txt"), "", &reason));
  read = ReadDocumentFile(Path("empty.txt"));
  EXPECT_EQ(read.status, ReadStatus::kRead);
  EXPECT_EQ(read.bytes, "");
}

TEST_F(DocumentFileTest, RefusesFilesAboveTheLimit) {
  QString reason;
  std::string at_limit(static_cast<std::size_t>(kMaxDocumentBytes), 'x');
  ASSERT_TRUE(WriteDocumentFile(Path("limit.txt"), at_limit, &reason));
  ASSERT_TRUE(WriteDocumentFile(Path("over.txt"), at_limit + "y", &reason));
  ReadResult read = ReadDocumentFile(Path("limit.txt"));
  EXPECT_EQ(read.status, ReadStatus::kRead);
  EXPECT_EQ(read.bytes.size(), 1048575u);
  read = ReadDocumentFile(Path("over.txt"));
  EXPECT_EQ(read.status, ReadStatus::kTooLarge);
  EXPECT_TRUE(read.bytes.empty());
  // An endless source is refused too, without reading it all.
  EXPECT_EQ(ReadDocumentFile("/dev/zero").status, ReadStatus::kTooLarge);
}

TEST_F(DocumentFileTest, ReportsWhatCannotBeRead) {
  ReadResult read = ReadDocumentFile(Path("missing.txt"));
  EXPECT_EQ(read.status, ReadStatus::kFailed);
  EXPECT_FALSE(read.reason.isEmpty());
  EXPECT_EQ(ReadDocumentFile(dir.path()).status, ReadStatus::kFailed);  // a directory
}

}  // namespace
}  // namespace pqv
