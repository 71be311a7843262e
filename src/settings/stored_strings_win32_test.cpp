// Strings of the registry written without Qt (core/stored_settings.h), as
// pqv120-cli writes the archive's head, read back by Qt, and the other way round.
#include <gtest/gtest.h>

#include <QSettings>

#include <string>

#include "core/stored_settings.h"
#include "settings/comm_settings_store.h"

namespace pqv {
namespace {

// The program's own key, in a group no setting has; taken away afterwards.
TEST(StoredStringsRegistry, WhatIsWrittenWithoutQtQtReadsBackAndTheOtherWayRound) {
  const char* const values[] = {"C:\\测量\\传输记录.sqlite", "pqv120-archive-head 1\nseals 3\n", "@x", " a,b;c=\"d\" ", ""};
  for (const char* value : values) {
    SCOPED_TRACE(value);
    ASSERT_TRUE(WriteStoredStrings("StoredStringsTest", {{"text", value}}));
    EXPECT_EQ(OpenProgramStore()->value("StoredStringsTest/text").toString(), QString::fromUtf8(value));
    EXPECT_EQ(ReadStoredString("StoredStringsTest", "text"), value);
    OpenProgramStore()->setValue("StoredStringsTest/other", QString::fromUtf8(value));
    EXPECT_EQ(ReadStoredString("StoredStringsTest", "other"), value);
  }
  OpenProgramStore()->remove("StoredStringsTest");
}

}  // namespace
}  // namespace pqv
