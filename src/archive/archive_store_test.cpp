/*
 * Exercises the archive store on real SQLite files in temporary folders: exact bytes, listing and
 * search, changed or removed entries, damaged files, entries left open, and two writers at once.
 * Archives are filled through the store itself, by Begin, then AppendBytes, then Close, with
 * OpenAt and KeepDownload as the short way there. Tests that alter the file do it outside the
 * store, by plain SQL or file writes, and only after the store that filled it has gone out of
 * scope. A newly opened store then has to report what happened.
 */
#include "archive/archive_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <thread>

#include "archive/sha256.h"
#include "core/testing/temp_folder.h"

namespace pqv::archive {
namespace {

using test::TempFolder;

// A download's odd bytes: control bytes, NUL, a lone LF, CR without LF,
// bytes of code page 936 and a last line without its LF.
const std::string kOddBytes = std::string("PT1,\x02\x03\x04\x05\x06,1.000\r\n\nA\0B\rC\r\n\xb5\xe3\xff", 27) + "tail";

// The start is the present time, so these entries count as newer than those to which a test gives
// a small started_ms such as 1000.
TransferFacts Facts(const char* kind = kKindDownload) {
  TransferFacts facts;
  facts.kind = kind;
  facts.started_ms = NowMs();
  facts.mode = 2;
  facts.port = "COM2";
  facts.device = "/dev/ttyUSB0";
  facts.settings = "9600 8N1";
  return facts;
}

// A failed open is only noted here, because a gtest ASSERT cannot stand in a function that returns
// a value. The caller gets the null pointer and must check it before use. Without moved_to, the
// name of a file moved aside is dropped.
std::unique_ptr<ArchiveStore> OpenAt(const std::string& path, std::string* moved_to = nullptr) {
  std::string ignored_move, error;
  auto store = ArchiveStore::Open(path, moved_to ? moved_to : &ignored_move, &error);
  EXPECT_TRUE(store) << error;
  return store;
}

// A closed download of bytes, in pieces as a download commits them; its id.
std::int64_t KeepDownload(ArchiveStore& store, const std::string& bytes, std::size_t piece = 5) {
  std::string error;
  const std::int64_t id = store.Begin(Facts(), &error);
  EXPECT_NE(id, 0) << error;
  // substr shortens the last piece by itself: the 8 bytes of "BBBBBB\r\n" in pieces of 3 go in as
  // 3, 3 and 2. Empty bytes skip the loop, so the entry is closed without an append.
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    EXPECT_TRUE(store.AppendBytes(id, std::string_view(bytes).substr(at, piece), &error)) << error;
  }
  EXPECT_TRUE(store.Close(id, kResultCompleted, NowMs(), "", &error)) << error;
  return id;
}

// Runs SQL on the archive as another program (or a meddling user) would.
void Meddle(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
  // The message is allocated by SQLite and so must go back through sqlite3_free, which accepts the
  // null of a run without error.
  sqlite3_free(message);
  sqlite3_close(db);
}

TEST(ArchiveStore, KeepsADownloadsBytesExactlyWithItsFacts) {
  TempFolder dir;
  // The folders data/pqv120 are not there yet, so opening has to make them as well as the file.
  auto store = OpenAt(dir / "data/pqv120/archive.sqlite");
  ASSERT_TRUE(store);
  const std::int64_t id = KeepDownload(*store, kOddBytes);

  std::string bytes, error;
  ASSERT_TRUE(store->Bytes(id, &bytes, &error)) << error;
  EXPECT_EQ(bytes, kOddBytes);
  auto entry = store->Get(id, &error);
  ASSERT_TRUE(entry) << error;
  EXPECT_EQ(entry->facts.kind, kKindDownload);
  EXPECT_EQ(entry->facts.mode, 2);
  EXPECT_EQ(entry->facts.port, "COM2");
  EXPECT_EQ(entry->facts.device, "/dev/ttyUSB0");
  EXPECT_EQ(entry->result, kResultCompleted);
  EXPECT_EQ(entry->byte_count, static_cast<std::int64_t>(kOddBytes.size()));
  // The hash is over the whole download, so the pieces of 5 bytes in which it was appended must
  // leave no trace in it.
  EXPECT_EQ(entry->bytes_sha256, Sha256Hex(kOddBytes));
  EXPECT_FALSE(entry->Open());
  EXPECT_GE(entry->ended_ms, entry->facts.started_ms);
}

TEST(ArchiveStore, ListsNewestFirstByKindSinceAndSearchAndKeepsNotes) {
  TempFolder dir;
  auto store = OpenAt(dir / "archive.sqlite");
  ASSERT_TRUE(store);
  std::string error;
  TransferFacts old_upload = Facts(kKindUpload);
  // A start of 1000 ms makes this the oldest entry and puts it before the since_ms of 5000 used
  // below, which must therefore leave it out.
  old_upload.started_ms = 1000;
  old_upload.upload_kind = "pcode";
  const std::int64_t upload = store->Begin(old_upload, &error);
  ASSERT_TRUE(store->Close(upload, "校验信息不正确", 2000, "", &error)) << error;
  const std::int64_t first = KeepDownload(*store, "A\r\n");
  // Both downloads may begin within the same millisecond; the cases still expect the later one
  // first, so the start time alone cannot decide the order.
  const std::int64_t second = KeepDownload(*store, "B\r\n");
  ASSERT_TRUE(store->SetNote(first, "桥址 job 7", &error)) << error;
  // No entry has id 99: a note that reaches no entry must be a failure, not a silent success.
  EXPECT_FALSE(store->SetNote(99, "x", &error));

  struct Case {
    ListFilter filter;
    std::vector<std::int64_t> ids;
  };
  // Each filter gives kind, since_ms, search and limit in that order. A search for "%" expects
  // nothing: as an SQL LIKE wildcard it would match all three entries, so the text has to be taken
  // literally. The limit of 1 must keep the newest entry.
  const Case cases[] = {
      {{}, {second, first, upload}},
      {{kKindDownload, 0, "", -1}, {second, first}},
      {{kKindUpload, 0, "", -1}, {upload}},
      {{"", 5000, "", -1}, {second, first}},
      {{"", 0, "桥址", -1}, {first}},
      {{"", 0, "校验", -1}, {upload}},
      {{"", 0, "pcode", -1}, {upload}},
      // The words the list shows for the kinds.
      {{"", 0, "下传", -1}, {second, first}},
      {{"", 0, "上传 TQX100 PCODE", -1}, {upload}},
      {{"", 0, "上传", -1}, {upload}},
      {{"", 0, "download TQX", -1}, {second, first}},
      {{"", 0, "%", -1}, {}},
      {{"", 0, "", 1}, {second}},
  };
  // Returns the ids in the order listed, so that comparing them checks the sorting together with
  // the choice of entries.
  auto listed = [&](const ListFilter& filter) {
    std::vector<Entry> entries;
    EXPECT_TRUE(store->List(filter, &entries, &error)) << error;
    std::vector<std::int64_t> ids;
    for (const Entry& entry : entries) ids.push_back(entry.id);
    return ids;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind '" + c.filter.kind + "' search '" + c.filter.search + "'");
    EXPECT_EQ(listed(c.filter), c.ids);
  }
  EXPECT_EQ(store->Get(first, &error)->note, "桥址 job 7");
  EXPECT_EQ(store->Verify().state, VerifyReport::State::kSound) << "a note is not part of the chain";

  // The words the list shows for a result of the archive's own, beside one
  // still running.
  const std::int64_t stopped = store->Begin(Facts(), &error);
  ASSERT_TRUE(store->Close(stopped, kResultStopped, NowMs(), "", &error)) << error;
  // Left open on purpose: its writer is this running test, so a search for the words of an
  // interrupted entry must not find it.
  ASSERT_NE(store->Begin(Facts(), &error), 0) << error;
  const Case results[] = {
      {{"", 0, "stopped", -1}, {stopped}},
      {{"", 0, kResultStopped, -1}, {stopped}},
      {{"", 0, "ed", -1}, {stopped}},  // stopped and interrupted
      {{"", 0, "interrupted", -1}, {}},
  };
  for (const Case& c : results) EXPECT_EQ(listed(c.filter), c.ids) << c.filter.search;
}

TEST(ArchiveStore, VerifyFindsTheFirstEntryChangedOrRemoved) {
  struct Case {
    const char* what;
    const char* sql;  // on an archive of entries 1 to 4
    VerifyReport::State state;
    std::int64_t entry;
  };
  // Each case runs on a fresh archive with one alteration. A changed entry is reported under its
  // own id, a gap under the id before it: with entry 2 deleted the report says 1, with entry 1
  // deleted it says 0. Clearing the seal of entry 2 leaves its row in place, yet must read the
  // same as deleting it.
  const Case cases[] = {
      {"nothing", "SELECT 1", VerifyReport::State::kSound, 0},
      {"a byte of entry 2",
       "UPDATE chunks SET bytes = CAST(replace(CAST(bytes AS TEXT), 'B', 'b') AS BLOB) WHERE transfer = 2",
       VerifyReport::State::kChanged, 2},
      {"a chunk of entry 3", "DELETE FROM chunks WHERE transfer = 3 AND seq = 1", VerifyReport::State::kChanged, 3},
      {"the result of entry 3", "UPDATE transfers SET result = '通讯超时' WHERE id = 3", VerifyReport::State::kChanged, 3},
      {"the start of entry 1", "UPDATE transfers SET started = started + 1 WHERE id = 1",
       VerifyReport::State::kChanged, 1},
      {"entry 2 removed", "DELETE FROM transfers WHERE id = 2", VerifyReport::State::kRemoved, 1},
      {"entry 1 removed", "DELETE FROM transfers WHERE id = 1", VerifyReport::State::kRemoved, 0},
      {"the last entry removed", "DELETE FROM transfers WHERE id = 4", VerifyReport::State::kRemoved, 3},
      {"entry 2 taken out of the chain", "UPDATE transfers SET seal = NULL WHERE id = 2",
       VerifyReport::State::kRemoved, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::string path = dir / "archive.sqlite";
    {
      auto store = OpenAt(path);
      ASSERT_TRUE(store);
      // The SQL above relies on these four getting ids 1 to 4 in this order. Pieces of 3 make
      // entries 2 and 3 take three appends each, so that a part of one can be deleted.
      for (const char* text : {"A\r\n", "BBBBBB\r\n", "CCCCCC\r\n", "D\r\n"}) KeepDownload(*store, text, 3);
    }
    Meddle(path, c.sql);
    // Altered rows still make a sound SQLite file, so opening has to succeed and it is left to
    // Verify to find the change.
    auto store = OpenAt(path);
    ASSERT_TRUE(store);
    const VerifyReport report = store->Verify();
    EXPECT_EQ(report.state, c.state);
    EXPECT_EQ(report.entry, c.entry);
  }
}

TEST(ArchiveStore, ADamagedFileIsMovedAsideAndANewArchiveWorks) {
  struct Case {
    const char* what;
    void (*damage)(const std::string& path);
  };
  const Case cases[] = {
      {"cut short", [](const std::string& path) {
         // Half the file is missing while the header at its start stays whole.
         std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
       }},
      {"overwritten at the start", [](const std::string& path) {
         // "r+b" writes over the first bytes and keeps the rest and the length; "wb" would empty
         // the file. The text covers the 16 bytes by which SQLite knows its own files.
         std::FILE* file = std::fopen(path.c_str(), "r+b");
         std::fputs("this is not a database at all, not any more", file);
         std::fclose(file);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::string path = dir / "archive.sqlite";
    {
      auto store = OpenAt(path);
      ASSERT_TRUE(store);
      // 50 entries of 3000 bytes make 150000 bytes of content, enough to spread over many pages.
      for (int i = 0; i < 50; ++i) KeepDownload(*store, std::string(3000, static_cast<char>('a' + i % 26)), 1000);
    }
    // Brings everything from the WAL into the main file and empties the WAL. Otherwise the damage
    // could miss pages that are still held in the WAL, and the size taken next would not be that
    // of the full archive.
    Meddle(path, "PRAGMA wal_checkpoint(TRUNCATE)");
    const auto size = std::filesystem::file_size(path);
    c.damage(path);

    std::string moved_to;
    auto store = OpenAt(path, &moved_to);
    ASSERT_TRUE(store);
    ASSERT_FALSE(moved_to.empty());
    // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
    // date after it open.
    EXPECT_EQ(moved_to.rfind(path + ".damaged-", 0), 0u) << moved_to;
    EXPECT_TRUE(std::filesystem::exists(moved_to));
    EXPECT_LE(std::filesystem::file_size(moved_to), size) << "the damaged file is kept as it was";
    // The new archive begins empty: nothing is carried over from the damaged file.
    EXPECT_EQ(store->Count(), 0);
    const std::int64_t id = KeepDownload(*store, kOddBytes);
    std::string bytes, error;
    ASSERT_TRUE(store->Bytes(id, &bytes, &error));
    EXPECT_EQ(bytes, kOddBytes);
    EXPECT_EQ(store->Verify().state, VerifyReport::State::kSound);
  }
}

TEST(ArchiveStore, ADamagedPageInsideIsFoundByVerify) {
  TempFolder dir;
  const std::string path = dir / "archive.sqlite";
  {
    auto store = OpenAt(path);
    ASSERT_TRUE(store);
    for (int i = 0; i < 50; ++i) KeepDownload(*store, std::string(3000, 'x'), 1000);
  }
  Meddle(path, "PRAGMA wal_checkpoint(TRUNCATE)");
  {
    // Garbage over a page in the middle: the header stays sound.
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    // With pages of 4096 bytes this is the eleventh page, bytes 40960 to 45055. The 150000 bytes
    // stored above need at least 36 pages, so it lies well inside the file.
    std::fseek(file, 4096 * 10, SEEK_SET);
    for (int i = 0; i < 4096; ++i) std::fputc(0x5a, file);
    std::fclose(file);
  }
  std::string moved_to, error;
  auto store = ArchiveStore::Open(path, &moved_to, &error);
  ASSERT_TRUE(store) << error;
  // Found at once when the page holds what opening reads, else by the check.
  if (moved_to.empty()) {
    EXPECT_EQ(store->Verify().state, VerifyReport::State::kDamaged);
    // Damage that Verify finds must also be remembered by the store, not just stand in the report.
    EXPECT_TRUE(store->DamageSeen());
  }
}

TEST(ArchiveStore, EntriesLeftOpenByAProgramThatEndedAreClosedAsInterrupted) {
  TempFolder dir;
  const std::string path = dir / "archive.sqlite";
  std::int64_t id = 0;
  {
    auto store = OpenAt(path);
    ASSERT_TRUE(store);
    std::string error;
    id = store->Begin(Facts(), &error);
    ASSERT_TRUE(store->AppendBytes(id, "A\r\nB", &error));
    auto entry = store->Get(id, &error);
    EXPECT_TRUE(entry->Open());
    // Opening again while the writer (this test) runs leaves it open.
    auto again = OpenAt(path);
    // The second store is another connection of the same running program, so its opening must not
    // take the entry for an abandoned one.
    EXPECT_TRUE(again->Get(id, &error)->Open());
  }
  // Without this the entry would still name this test process, which runs on, and the next opening
  // would leave it open.
  Meddle(path, "UPDATE transfers SET writer = 0");  // its program has ended
  auto store = OpenAt(path);
  ASSERT_TRUE(store);
  std::string bytes, error;
  auto entry = store->Get(id, &error);
  EXPECT_FALSE(entry->Open());
  EXPECT_EQ(entry->result, kResultInterrupted);
  // The writer never closed the entry, so this hash can only come from the bytes already stored.
  EXPECT_EQ(entry->bytes_sha256, Sha256Hex("A\r\nB"));
  ASSERT_TRUE(store->Bytes(id, &bytes, &error));
  EXPECT_EQ(bytes, "A\r\nB");
  EXPECT_EQ(store->Verify().state, VerifyReport::State::kSound);
}

TEST(ArchiveStore, TwoWritersAtOnceLoseNothing) {
  TempFolder dir;
  const std::string path = dir / "archive.sqlite";
  // Each thread opens its own store, since one store serves one thread at a time. Both may find
  // the file missing, so making a new archive is contested too.
  auto write = [&](char letter, std::string* kept) {
    auto store = OpenAt(path);
    if (!store) return;
    std::string error;
    const std::int64_t id = store->Begin(Facts(), &error);
    for (int i = 0; i < 200; ++i) {
      // Letter and number make each piece unique, as in "a0\r\n" and "b17\r\n", so a piece that is
      // lost, doubled, out of order or in the wrong entry shows in the comparison.
      const std::string piece = std::string(1, letter) + std::to_string(i) + "\r\n";
      EXPECT_TRUE(store->AppendBytes(id, piece, &error)) << error;
      *kept += piece;
    }
    EXPECT_TRUE(store->Close(id, kResultCompleted, NowMs(), "", &error)) << error;
  };
  std::string a, b;
  std::thread first(write, 'a', &a), second(write, 'b', &b);
  // The threads write to a and b through pointers, so both must have ended before the strings are
  // read.
  first.join();
  second.join();
  auto store = OpenAt(path);
  std::vector<Entry> entries;
  std::string error;
  ASSERT_TRUE(store->List({}, &entries, &error));
  ASSERT_EQ(entries.size(), 2u);
  std::string bytes;
  for (const Entry& entry : entries) {
    ASSERT_TRUE(store->Bytes(entry.id, &bytes, &error));
    // Which writer began first is not fixed, so an entry may hold either text, but it must hold it
    // whole.
    EXPECT_TRUE(bytes == a || bytes == b);
  }
  EXPECT_EQ(store->Verify().state, VerifyReport::State::kSound);
  // An empty chain would be sound as well; the count shows that both entries were sealed into the
  // one chain.
  EXPECT_EQ(store->Verify().checked, 2);
}

}  // namespace
}  // namespace pqv::archive
