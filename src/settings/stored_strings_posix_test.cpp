// The writing of the user's store without Qt where it is Qt's settings file:
// beside it and moved into place, keeping its permissions, while holding
// Qt's lock as QSettings does.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>

#include "core/stored_settings.h"

namespace pqv {
namespace {

// Qt's store and the one without Qt both in a folder of the test's own.
class StoredStringsUserStore : public testing::Test {
 protected:
  // QSettings::setPath moves Qt's store and XDG_CONFIG_HOME the one without Qt. Both must name the
  // same folder, or the tests would compare two different files.
  StoredStringsUserStore() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv below, which may invalidate the pointer getenv returned.
    if (old) old_ = old;
    // Tells an unset variable from one set to an empty string, so that the destructor restores
    // exactly what was there.
    had_ = old != nullptr;
    setenv("XDG_CONFIG_HOME", dir_.path().toUtf8().constData(), 1);
  }
  ~StoredStringsUserStore() override {
    if (had_) setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
  }
  QString FilePath() const { return dir_.filePath("Orvantis/TotalStation.conf"); }
  // Each call makes a new QSettings. Used as a temporary, it is destroyed at the end of the
  // statement and writes its changes to the file then, so the next line can look at the file.
  static std::unique_ptr<QSettings> Store() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "Orvantis", "TotalStation");
  }

 private:
  QTemporaryDir dir_;
  std::string old_;
  bool had_ = false;
};

TEST_F(StoredStringsUserStore, AWriteKeepsTheWindowsKeysAndTheFilesPermissions) {
  Store()->setValue("port", 4);
  // A mode unlike the usual one for a new file, so that a replacement made with default
  // permissions would show.
  ASSERT_EQ(chmod(QFile::encodeName(FilePath()).constData(), 0600), 0);
  ASSERT_TRUE(WriteStoredStrings("Archive", {{"head_path", "/a/归档.sqlite"}, {"head", "h\n1"}}));
  struct stat status {};
  ASSERT_EQ(stat(QFile::encodeName(FilePath()).constData(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(Store()->value("port").toInt(), 4);
  EXPECT_EQ(Store()->value("Archive/head").toString(), QStringLiteral("h\n1"));
  EXPECT_EQ(ReadStoredString("Archive", "head_path"), "/a/归档.sqlite");
  EXPECT_FALSE(QFile::exists(FilePath() + ".lock"));
  // The new content is written beside the file first; the folder must hold nothing but the
  // settings file afterwards.
  EXPECT_EQ(QDir(QFileInfo(FilePath()).path()).entryList(QDir::Files), QStringList{"TotalStation.conf"});
}

TEST_F(StoredStringsUserStore, AFirstWriteMakesTheFileAsQtWouldAndQtKeepsItsValues) {
  ASSERT_TRUE(WriteStoredStrings("Archive", {{"enabled", "false"}}));
  // The default is true, so false can only come from the stored value.
  EXPECT_FALSE(Store()->value("Archive/enabled", true).toBool());
  struct stat status {};
  ASSERT_EQ(stat(QFile::encodeName(FilePath()).constData(), &status), 0);
  // Checks only that these bits are set: 0664 passes as well, as the umask may allow more.
  EXPECT_EQ(status.st_mode & 0644, 0644u);
  Store()->setValue("LineWork/code_table", QStringLiteral("编码表.csv"));
  EXPECT_EQ(ReadStoredString("Archive", "enabled"), "false");
  EXPECT_EQ(ReadStoredString("LineWork", "code_table"), "编码表.csv");
}

TEST_F(StoredStringsUserStore, WaitsWhileQtHoldsTheLock) {
  Store()->setValue("port", 4);
  QLockFile held(FilePath() + ".lock");
  ASSERT_TRUE(held.tryLock());
  auto writing = std::async(std::launch::async, [] { return WriteStoredStrings("Archive", {{"head", "x"}}); });
  EXPECT_EQ(writing.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
  // Reading does not wait for the lock, and finds nothing written yet.
  EXPECT_FALSE(ReadStoredString("Archive", "head"));
  // Must come before get(), which blocks until the writer has had the lock.
  held.unlock();
  EXPECT_TRUE(writing.get());
  EXPECT_EQ(Store()->value("Archive/head").toString(), QStringLiteral("x"));
  EXPECT_EQ(Store()->value("port").toInt(), 4);
}

TEST_F(StoredStringsUserStore, TakesOverALockLeftByAProgramThatIsGone) {
  QDir().mkpath(QFileInfo(FilePath()).path());
  QFile left(FilePath() + ".lock");
  ASSERT_TRUE(left.open(QIODevice::WriteOnly));
  char host[256] = {};
  // A process number means something only on its own machine, so the lock has to name this host to
  // be recognised as left behind.
  gethostname(host, sizeof host - 1);
  // No process has this number (above the kernel's largest).
  left.write(QByteArray("4194305\npqv120\n") + host + "\n");
  left.close();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(WriteStoredStrings("Archive", {{"head", "y"}}));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(Store()->value("Archive/head").toString(), QStringLiteral("y"));
}

TEST_F(StoredStringsUserStore, AFileThatCannotBeReadIsNotWrittenOver) {
  // Root passes the permission check, so mode 0200 below would refuse it nothing.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  Store()->setValue("port", 4);
  const QByteArray path = QFile::encodeName(FilePath());
  // Writable but not readable: the refusal has to come from the failed read, since without the old
  // content the key "port" would be lost.
  ASSERT_EQ(chmod(path.constData(), 0200), 0);
  EXPECT_FALSE(WriteStoredStrings("Archive", {{"head", "z"}}));
  chmod(path.constData(), 0600);
  EXPECT_EQ(Store()->value("port").toInt(), 4);
  EXPECT_FALSE(ReadStoredString("Archive", "head"));
}

}  // namespace
}  // namespace pqv
