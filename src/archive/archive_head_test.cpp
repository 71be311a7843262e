// The chain's head kept beside the archive: what the file alone cannot say.
#include "archive/archive_head.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "archive/archive_store.h"
#include "archive/start_check.h"
#include "archive/verify_text.h"
#include "core/testing/temp_folder.h"

namespace pqv::archive {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Changes the archive through a plain SQLite connection, past the store, so neither the seals nor
// the head kept outside follow the change. The ASSERT leaves only this helper, so the calling test
// goes on after it.
void Meddle(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Each text becomes one finished download: Begin makes the entry and Close adds the text as its
// last bytes and seals it, so the chain grows by one seal per text. The store goes out of scope on
// return, which leaves the file free to be copied, renamed or changed.
void KeepDownloads(const std::string& path, std::initializer_list<const char*> texts) {
  std::string moved_to, error;
  auto store = ArchiveStore::Open(path, &moved_to, &error);
  ASSERT_TRUE(store) << error;
  for (const char* text : texts) {
    TransferFacts facts;
    facts.kind = kKindDownload;
    facts.started_ms = NowMs();
    const std::int64_t id = store->Begin(facts, &error);
    ASSERT_NE(id, 0) << error;
    ASSERT_TRUE(store->Close(id, kResultCompleted, NowMs(), &error, text)) << error;
  }
}

// What verify finds, reading only, as pqv120-cli verify does.
VerifyReport VerifyReading(const std::string& path) {
  std::string error;
  bool missing = false, damaged = false;
  auto store = ArchiveStore::OpenToRead(path, &error, &missing, &damaged);
  if (!store) {
    // A store that does not open must be a missing archive here, not a damaged one. The answer
    // then comes from the kept head alone.
    EXPECT_TRUE(missing) << error;
    return ArchiveStore::VerifyAbsent(path);
  }
  return store->Verify();
}

TEST(ArchiveHead, ReadsBackWhatItWroteAndNothingElse) {
  const SealedHead head{3, std::string(64, 'a'), 1767225600000};
  const std::optional<SealedHead> back = HeadOfText(HeadText(head));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->seals, 3);
  EXPECT_EQ(back->hash, head.hash);
  EXPECT_EQ(back->sealed_ms, head.sealed_ms);
  const std::string good = HeadText(head);
  // In turn: empty, one character short, one too many at the end, one too many at the start, no
  // seals at all, a hash of 63 digits, and a hash in capitals.
  for (const std::string& bad : {std::string(), good.substr(0, good.size() - 1), good + "x", "x" + good,
                                 HeadText({0, head.hash, 1}), HeadText({3, std::string(63, 'a'), 1}),
                                 HeadText({3, std::string(64, 'A'), 1})}) {
    EXPECT_FALSE(HeadOfText(bad)) << bad;
  }
}

// Every case starts from three sealed entries and a kept head at seal 3. The number in a case is
// what the report must give as checked after the meddling.
TEST(ArchiveHead, RemovalFromTheEndAnEmptiedFileAndAnOlderCopyAreFound) {
  struct Case {
    const char* what;
    std::function<void(const TempFolder& dir, const std::string& path)> meddle;
    VerifyReport::State state;
    std::int64_t held;
  };
  const Case cases[] = {
      {"nothing", [](const TempFolder&, const std::string&) {}, VerifyReport::State::kSound, 3},
      {"the newest entry removed and the chain set back",
       [](const TempFolder&, const std::string& path) {
         // The chain row is set back to match the two entries left, so the database agrees with
         // itself. Just the kept head, 3 against 2, shows the loss.
         Meddle(path,
                "DELETE FROM chunks WHERE transfer = 3; DELETE FROM transfers WHERE id = 3;"
                "UPDATE chain SET seals = 2, head = (SELECT chain_hash FROM transfers WHERE seal = 2)");
       },
       VerifyReport::State::kShort, 2},
      {"the file emptied", [](const TempFolder&, const std::string& path) { fs::resize_file(path, 0); },
       VerifyReport::State::kShort, 0},
      {"the file deleted", [](const TempFolder&, const std::string& path) { fs::remove(path); },
       VerifyReport::State::kShort, 0},
      {"an older copy put back",
       [](const TempFolder& dir, const std::string& path) {
         fs::remove(path);
         // The copy was taken when the archive held two entries, so it is sound in itself but
         // behind the kept head.
         fs::copy_file(dir / "older", path);
       },
       VerifyReport::State::kShort, 2},
      {"another archive put in its place",
       [](const TempFolder& dir, const std::string& path) {
         // Four entries are more than the three the head stands for, so the count raises no
         // suspicion. The hash at seal 3 differs, and that makes it replaced rather than short.
         KeepDownloads(dir / "other.sqlite", {"X\r\n", "Y\r\n", "Z\r\n", "W\r\n"});
         fs::rename(dir / "other.sqlite", path);
       },
       VerifyReport::State::kReplaced, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::string path = dir / "archive.sqlite";
    KeepDownloads(path, {"A\r\n", "B\r\n"});
    // SQLite moves the WAL into the main file when the last connection closes, so copying this one
    // file takes both entries along.
    fs::copy_file(path, dir / "older");
    KeepDownloads(path, {"C\r\n"});
    ASSERT_TRUE(fs::exists(HeadFilePath(path)));
    c.meddle(dir, path);
    const VerifyReport report = VerifyReading(path);
    EXPECT_EQ(report.state, c.state) << VerifyText(report);
    EXPECT_EQ(report.checked, c.held);
    // The check before writing says what verify says, whether it reads the
    // whole archive or only compares the heads.
    const std::string said = c.state == VerifyReport::State::kSound ? "" : VerifyText(report);
    EXPECT_EQ(CheckAtStart(path, CheckDepth::kHead), said);
    EXPECT_EQ(CheckAtStart(path, CheckDepth::kWhole), said);
    if (c.state == VerifyReport::State::kSound) continue;
    EXPECT_EQ(report.sealed, 3);
    EXPECT_NE(said.find("archive.sqlite"), std::string::npos) << said;
    // The next transfer does not make the loss disappear.
    KeepDownloads(path, {"NEW\r\n"});
    // The state may differ from the first one, so the test asks just for "not sound". With two
    // entries left the new one takes seal 3: the count fits the kept head again, but the hash at 3
    // does not, and short becomes replaced.
    EXPECT_NE(VerifyReading(path).state, VerifyReport::State::kSound);
  }
}

TEST(ArchiveHead, TheUsersSettingsKeepItTooAndTheLargerHeadCounts) {
  TempFolder dir;
  const std::string path = dir / "archive.sqlite";
  std::string settings_path, settings_text;
  // Two local strings play the user's settings. The callbacks hold references to them, so they
  // must be taken out again before the test ends.
  KeepHeadCopyIn({[&](const std::string& at) { return at == settings_path ? settings_text : ""; },
                  [&](const std::string& at, const std::string& text) {
                    settings_path = at;
                    settings_text = text;
                  }});
  KeepDownloads(path, {"A\r\n", "B\r\n"});
  EXPECT_EQ(settings_path, path);
  ASSERT_TRUE(HeadOfText(settings_text));
  EXPECT_EQ(HeadOfText(settings_text)->seals, 2);
  // Someone who rewrites the file beside the archive as well is still found.
  const std::string before = settings_text;
  // Leaves one entry and a chain row that agrees with it, as in the removal case above.
  Meddle(path,
         "DELETE FROM chunks WHERE transfer = 2; DELETE FROM transfers WHERE id = 2;"
         "UPDATE chain SET seals = 1, head = (SELECT chain_hash FROM transfers WHERE seal = 1)");
  {
    std::string moved_to, error;
    auto store = ArchiveStore::Open(path, &moved_to, &error);
    ASSERT_TRUE(store);
    const std::optional<Entry> first = store->Get(1, &error);
    ASSERT_TRUE(first);
    // Now the file beside the archive tells the same story as the shortened database: one seal,
    // with its true hash. The copy in the settings, still at 2, is the one witness left.
    std::ofstream(HeadFilePath(path), std::ios::trunc) << HeadText({1, first->chain_hash, 1});
  }
  EXPECT_EQ(VerifyReading(path).state, VerifyReport::State::kShort);
  // Neither the reopening nor the verify may lower the copy in the settings to the shorter chain.
  EXPECT_EQ(settings_text, before);
  KeepHeadCopyIn({});
}

TEST(ArchiveHead, ASealFoundByItsFirstDigitsStandsUntilItOrAnEntryBeforeItChanges) {
  TempFolder dir;
  const std::string path = dir / "archive.sqlite";
  KeepDownloads(path, {"A\r\n", "B\r\n", "C\r\n"});
  std::string error, moved_to;
  auto store = ArchiveStore::Open(path, &moved_to, &error);
  ASSERT_TRUE(store);
  const std::optional<Entry> second = store->Get(2, &error);
  ASSERT_TRUE(second);
  const std::string seal = ShortSeal(*second);
  EXPECT_EQ(seal.size(), kShortSealLength);
  std::string upper = seal;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The short form, the same in capitals and the full hash must all lead to the same entry.
  for (const std::string& given : {seal, upper, second->chain_hash}) {
    const std::optional<Entry> found = store->FindSeal(given, &error);
    ASSERT_TRUE(found) << given << ": " << error;
    EXPECT_EQ(found->id, 2);
  }
  // Six digits are too few, "g" is no hex digit, and twelve zeros are well formed but belong to no
  // entry.
  for (const std::string& bad : {seal.substr(0, 6), seal + "g", std::string(12, '0')}) {
    EXPECT_FALSE(store->FindSeal(bad, &error)) << bad;
  }
  store.reset();
  Meddle(path, "UPDATE transfers SET result = 'x' WHERE id = 3");
  store = ArchiveStore::Open(path, &moved_to, &error);
  // Verify stops at the changed third entry with two checked, and the second entry's seal is 2, so
  // it still stands.
  EXPECT_GE(store->Verify().checked, second->seal) << "a change after it leaves it standing";
  store.reset();
  Meddle(path, "UPDATE transfers SET result = 'x' WHERE id = 1");
  store = ArchiveStore::Open(path, &moved_to, &error);
  // With the first entry changed nothing is checked before the stop: 0 is less than 2.
  EXPECT_LT(store->Verify().checked, second->seal) << "a change before it breaks the chain to it";
}

TEST(ArchiveReading, OpensOnlyToReadWhereverTheFolderIsAndMakesNothing) {
  TempFolder dir;
  // Characters an SQLite URI gives a meaning to, and a space.
  const std::string path = dir / "50% of #1 site/archive.sqlite";
  KeepDownloads(path, {"A\r\n"});
  std::string error;
  bool missing = false, damaged = false;
  auto store = ArchiveStore::OpenToRead(path, &error, &missing, &damaged);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(store->Count(), 1);
  // Open would create the folder on its way. Reading has to report the archive missing and leave
  // the disk as it was.
  EXPECT_FALSE(ArchiveStore::OpenToRead(dir / "none/archive.sqlite", &error, &missing, &damaged));
  EXPECT_TRUE(missing);
  EXPECT_FALSE(fs::exists(dir / "none")) << "reading makes nothing";
}

}  // namespace
}  // namespace pqv::archive
