// The chosen code table as Qt stores it, and as pqv120-cli reads it back
// without Qt (core/stored_settings.h).
#include "settings/code_table_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <string>

#include "core/stored_settings.h"

namespace pqv {
namespace {

TEST(CodeTableStore, TheChoiceQtWritesIsTheChoiceReadWithoutQt) {
  const char* const choices[] = {
      "/home/u/codes.csv", "default", "/home/测量/编码表.csv", "/a,b \"q\" c\\d;e\t=f", " lead", "@x", "",
  };
  for (const char* choice : choices) {
    SCOPED_TRACE(choice);
    QTemporaryDir dir;
    const QString path = dir.filePath("store.ini");
    {
      QSettings store(path, QSettings::IniFormat);
      SaveCodeTableChoice(choice, store);
      store.sync();
      EXPECT_EQ(LoadCodeTableChoice(store), choice);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(SettingsFileString(file.readAll().toStdString(), "LineWork", "code_table"), choice);
  }
}

}  // namespace
}  // namespace pqv
