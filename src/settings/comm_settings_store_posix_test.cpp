// The per-user store where it is Qt's settings file (on Windows it is the
// registry: comm_settings_store_win32_test.cpp).
#include "settings/comm_settings_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include "core/stored_settings.h"

namespace pqv {
namespace {

// Points Qt's per-user store at an empty folder of its own, so that no test
// reads or overwrites the settings of whoever runs it.
class CommSettingsUserStore : public testing::Test {
 protected:
  CommSettingsUserStore() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
  }
  QString FilePath() const { return dir_.filePath("Orvantis/TotalStation.conf"); }

 private:
  QTemporaryDir dir_;
};

TEST_F(CommSettingsUserStore, FirstRunGivesDefaults) {
  CommSettings settings = LoadCommSettings();
  EXPECT_EQ(settings.port, 0);      // COM1
  EXPECT_EQ(settings.protocol, 0);  // None
  EXPECT_EQ(settings.timeout, 10);
  EXPECT_EQ(settings.baudrate, 0);  // 1200
  EXPECT_EQ(settings.bytesize, 1);  // 8 bits
  EXPECT_EQ(settings.stopbits, 0);  // one
  EXPECT_EQ(settings.parity, 0);    // none
  EXPECT_EQ(settings.delay, 800u);
}

TEST_F(CommSettingsUserStore, SavesAllEightValuesAndReadsThemBack) {
  CommSettings saved;
  saved.port = 5;
  saved.protocol = 1;
  saved.timeout = 1000;
  saved.baudrate = -1;  // no button chosen in the dialog
  saved.bytesize = 0;
  saved.stopbits = 1;
  saved.parity = 2;
  saved.delay = 4294967295u;
  SaveCommSettings(saved);

  QSettings file(FilePath(), QSettings::IniFormat);
  QStringList keys = file.allKeys();
  keys.sort();
  EXPECT_EQ(keys, QStringList({"baudrate", "bytesize", "delay", "parity", "port", "protocol",
                               "stopbits", "timeout"}));
  EXPECT_EQ(LoadCommSettings(), saved);
  // The file as pqv120-cli reads it, without Qt.
  QFile written(FilePath());
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(CommSettingsOfSettingsFile(written.readAll().toStdString()), saved);
}

}  // namespace
}  // namespace pqv
