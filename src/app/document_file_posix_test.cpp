// What only POSIX shows: a save made to fail midway by a file size limit, and
// an endless source (/dev/zero).
#include "app/document_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QTemporaryDir>
#include <csignal>

namespace pqv {
namespace {

class DocumentFileSaveFailure : public ::testing::Test {
 protected:
  QString Path(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir;
};

TEST_F(DocumentFileSaveFailure, LeavesThePreviousFile) {
  QString reason;
  ASSERT_TRUE(WriteDocumentFile(Path("keep.txt"), "previous\r\n", &reason));

  // The disk "fills up" after 1000 bytes: the write fails midway.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool saved = WriteDocumentFile(Path("keep.txt"), std::string(5000, 'n'), &reason);
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(saved);
  EXPECT_FALSE(reason.isEmpty());
  ReadResult read = ReadDocumentFile(Path("keep.txt"));
  EXPECT_EQ(read.bytes, "previous\r\n");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.txt"});  // no leftovers

  // A place where no file can be made.
  EXPECT_FALSE(WriteDocumentFile(Path("keep.txt/inside.txt"), "x", &reason));
  EXPECT_EQ(reason.section(u'\n', 0, 0).toStdString(), "找不到要保存到的文件夹。");
  EXPECT_TRUE(reason.section(u'\n', 1).startsWith(QString::fromUtf8("系统信息: "))) << reason.toStdString();
}

// An endless source is refused, without reading it all.
TEST(DocumentFileEndless, IsRefusedAsTooLarge) {
  ReadResult read = ReadDocumentFile("/dev/zero");
  EXPECT_EQ(read.status, ReadStatus::kTooLarge);
  EXPECT_EQ(read.reason.toStdString(), "本程序最多打开 67,108,864 字节的文件。");
}

}  // namespace
}  // namespace pqv
