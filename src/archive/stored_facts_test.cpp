#include "archive/stored_facts.h"

#include <gtest/gtest.h>

#include <string>

#include "archive/archived_transfers.h"

namespace pqv::archive {
namespace {

const std::string kSeal = "3fa9c0d1e2b4a5968778695a4b3c2d1e0f1a2b3c4d5e6f708192a3b4c5d6e7f8";

// The words as the archive has stored them since it began, and in English.
TEST(StoredFacts, TheArchivesOwnWordsAreShownInEnglish) {
  const struct {
    std::string stored;
    std::string english;
  } cases[] = {
      {"已停止", "stopped"},
      {"中断", "interrupted"},
      {"9600 8N1, Ack/Nak, 超时 10 s, 行延时 800 ms", "9600 8N1, Ack/Nak, time-out 10 s, line delay 800 ms"},
      {"1200 7E2, 无协议, 超时 0 s, 行延时 0 ms", "1200 7E2, no protocol, time-out 0 s, line delay 0 ms"},
      {"数据包 day-bag, 原编号 2, 封存 " + kSeal, "bag day-bag, original number 2, seal " + kSeal},
      // A bag's name is whatever its folder is called: kept whole, as it is.
      {"数据包 工地 3, 原编号 5, 封存 ab, 原编号 7, 封存 " + kSeal,
       "bag 工地 3, 原编号 5, 封存 ab, original number 7, seal " + kSeal},
      {"数据包 %1 %%, 原编号 7, 封存 " + kSeal, "bag %1 %%, original number 7, seal " + kSeal},
      {"数据包 , 原编号 1, 封存 ", "bag , original number 1, seal "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShownFact(c.stored, Language::kEnglish), c.english) << c.stored;
    EXPECT_EQ(ShownFact(c.stored, Language::kChinese), c.stored);
  }
}

TEST(StoredFacts, AnyOtherTextIsShownAsStored) {
  const std::string cases[] = {
      "通讯结束", "通讯超时", "没收到应答信息",  // the instrument's and the window's messages
      "已停止 ", " 中断", "中断中断", "已停止 (磁盘已满)",
      "9600 8N1, 无协议",                        // settings as a test's fixture has them
      "9600 8N1, Ack/Nak, 超时 10 s, 行延时 800",  // cut short
      "数据包 day-bag, 原编号 2", "封存 " + kSeal,
      "stopped", "", "工地 3 的备注",
  };
  for (const std::string& stored : cases) EXPECT_EQ(ShownFact(stored, Language::kEnglish), stored) << stored;
}

// A new fact of the table is recognised as soon as it is written: what the
// archive stores reads back in English.
TEST(StoredFacts, EveryFactWrittenIsRecognised) {
  for (const Text* fact : kStoredFacts) {
    const std::string stored = StoredFact(*fact, {"甲, 1", "2", "3"});
    EXPECT_EQ(ShownFact(stored, Language::kEnglish), Say(Language::kEnglish, *fact, {"甲, 1", "2", "3"}))
        << fact->chinese;
  }
}

// Entries are sealed with these bytes: the writers keep to them.
TEST(StoredFacts, SettingsAreStoredAsEveryVersionStoredThem) {
  CommSettings settings;
  settings.baudrate = 3;  // 9600
  settings.protocol = 1;
  EXPECT_EQ(SettingsText(settings), "9600 8N1, Ack/Nak, 超时 10 s, 行延时 800 ms");
  settings.protocol = 0;
  settings.bytesize = 0;
  settings.parity = 2;
  settings.stopbits = 1;
  settings.timeout = 0;
  settings.delay = 25;
  EXPECT_EQ(SettingsText(settings), "9600 7E2, 无协议, 超时 0 s, 行延时 25 ms");
}

}  // namespace
}  // namespace pqv::archive
