#include "settings/comm_settings_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <string>

#include "core/stored_settings.h"

namespace pqv {
namespace {

// A settings file written by hand, as another program or an older version may
// have left it.
class StoreFile {
 public:
  explicit StoreFile(const std::string& ini_text) : path_(dir_.filePath("store.ini")) {
    QFile file(path_);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ini_text.c_str());
  }
  CommSettings Load() {
    QSettings store(path_, QSettings::IniFormat);
    return LoadCommSettings(store);
  }
  // The same file as pqv120-cli reads it, without Qt.
  CommSettings LoadWithoutQt() {
    QFile file(path_);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return CommSettingsOfSettingsFile(file.readAll().toStdString());
  }

 private:
  QTemporaryDir dir_;
  QString path_;
};

TEST(CommSettingsStore, MissingValueKeepsItsDefault) {
  StoreFile file(
      "[General]\nport=2\nprotocol=1\ntimeout=30\nbaudrate=3\nbytesize=0\nstopbits=1\nparity=1\n");
  CommSettings settings = file.Load();
  EXPECT_EQ(settings.port, 2);
  EXPECT_EQ(settings.protocol, 1);
  EXPECT_EQ(settings.timeout, 30);
  EXPECT_EQ(settings.baudrate, 3);
  EXPECT_EQ(settings.bytesize, 0);
  EXPECT_EQ(settings.stopbits, 1);
  EXPECT_EQ(settings.parity, 1);
  EXPECT_EQ(settings.delay, 800u);
  EXPECT_EQ(file.LoadWithoutQt(), settings);
}

// Whatever 32 bits are stored are used, without a range check; anything that is
// not a 32-bit number leaves the default.
TEST(CommSettingsStore, ReadsAny32BitValueAndRefusesTheRest) {
  struct Case {
    const char* stored;
    std::int32_t timeout;
    std::uint32_t delay;
  };
  const Case cases[] = {
      {"0", 0, 0},
      {"9", 9, 9},
      {"-1", -1, 4294967295u},
      {"4294967295", -1, 4294967295u},
      {"-2147483648", -2147483647 - 1, 2147483648u},
      {"4294967296", 10, 800},  // needs 33 bits
      {"-2147483649", 10, 800},
      {"abc", 10, 800},
      {"12abc", 10, 800},
      {"1.5", 10, 800},
      {"\"\"", 10, 800},
      {"1, 2", 10, 800},  // a list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    StoreFile file(std::string("[General]\ntimeout=") + c.stored + "\ndelay=" + c.stored + "\n");
    CommSettings settings = file.Load();
    EXPECT_EQ(settings.timeout, c.timeout);
    EXPECT_EQ(settings.delay, c.delay);
    EXPECT_EQ(file.LoadWithoutQt(), settings);
  }
}

}  // namespace
}  // namespace pqv
