/*
 * Keeps transfers as rows of an SQLite database and ties the finished ones into a hash chain, so
 * that later changes and removals show. Begin makes an open entry, AppendBytes adds numbered
 * chunks to it, and Close seals it: in one transaction the entry gets the next seal number and a
 * hash that takes in the one before, and the chain's single row moves on. After the commit the new
 * head is also kept outside the database. Verify walks the chain again and compares it with that
 * head. Open sets a damaged file aside and closes entries whose program is gone.
 */
#include "archive/archive_store.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>

#include "archive/archive_head.h"
#include "archive/listed_kinds.h"
#include "archive/sha256.h"
#include "archive/stored_facts.h"
#include "core/language_text.h"
#include "core/running_process.h"
#include "core/utf8_path.h"

namespace pqv::archive {
namespace {

namespace fs = std::filesystem;

constexpr Text kNoEntry{"there is no transfer %1 in the archive", "传输记录中没有第 %1 次传输"};

// A busy archive (another program commits) is waited for this long.
constexpr int kBusyTimeoutMs = 5000;

// Room kept beside the archive for closing a transfer's entry when the disk
// has filled up meanwhile: given up then, made again when there is room.
constexpr const char* kReserveSuffix = ".reserve";
constexpr std::size_t kReserveBytes = 128 * 1024;

// Runs at each writing open, so each statement must do no harm to an archive that already has its
// tables. An entry is open while its seal is NULL. UNIQUE lets many NULLs stand side by side but
// no seal number twice. The CHECK holds the chain table to one row, which starts at 0 seals with
// an empty head.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS transfers("
    "  id INTEGER PRIMARY KEY,"
    "  kind TEXT NOT NULL, started INTEGER NOT NULL, ended INTEGER NOT NULL DEFAULT 0,"
    "  mode INTEGER NOT NULL, port TEXT NOT NULL, device TEXT NOT NULL, settings TEXT NOT NULL,"
    "  upload_kind TEXT NOT NULL DEFAULT '', source_text BLOB NOT NULL DEFAULT x'',"
    "  records BLOB NOT NULL DEFAULT x'', answers BLOB NOT NULL DEFAULT x'',"
    "  result TEXT NOT NULL DEFAULT '', byte_count INTEGER NOT NULL DEFAULT 0,"
    "  bytes_sha256 TEXT NOT NULL DEFAULT '', note TEXT NOT NULL DEFAULT '',"
    "  writer INTEGER NOT NULL DEFAULT 0, updated INTEGER NOT NULL DEFAULT 0,"
    "  seal INTEGER UNIQUE, previous_hash TEXT NOT NULL DEFAULT '', chain_hash TEXT NOT NULL DEFAULT '',"
    "  received INTEGER NOT NULL DEFAULT 0, origin TEXT NOT NULL DEFAULT '',"
    // What the list's search looks in, kept beside the row: one look per row.
    "  search_text TEXT GENERATED ALWAYS AS"
    "    (kind || ' ' || upload_kind || ' ' || port || ' ' || device || ' ' || result || ' ' || note) STORED);"
    // The list reads newest first and searches in this index alone.
    "CREATE INDEX IF NOT EXISTS transfers_by_start ON transfers(started, search_text);"
    "CREATE INDEX IF NOT EXISTS transfers_open ON transfers(id) WHERE seal IS NULL;"
    "CREATE TABLE IF NOT EXISTS chunks("
    "  transfer INTEGER NOT NULL, seq INTEGER NOT NULL, bytes BLOB NOT NULL,"
    "  PRIMARY KEY(transfer, seq)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS chain(one INTEGER PRIMARY KEY CHECK(one = 1),"
    "  seals INTEGER NOT NULL, head TEXT NOT NULL);"
    "INSERT OR IGNORE INTO chain VALUES(1, 0, '');";

// EntryOfRow reads these columns by position, and List selects its own set in the same order: a
// change here has to be made in all three. The NULL seal of an open entry is read as 0.
constexpr const char* kEntryColumns =
    "SELECT id, kind, started, ended, mode, port, device, settings, upload_kind, source_text, records,"
    " answers, result, byte_count, bytes_sha256, note, ifnull(seal, 0), previous_hash, chain_hash, writer, received, origin"
    " FROM transfers ";

Entry EntryOfRow(const Statement& row) {
  Entry entry;
  entry.id = row.Int(0);
  entry.facts.kind = row.Bytes(1);
  entry.facts.started_ms = row.Int(2);
  entry.ended_ms = row.Int(3);
  entry.facts.mode = static_cast<int>(row.Int(4));
  entry.facts.port = row.Bytes(5);
  entry.facts.device = row.Bytes(6);
  entry.facts.settings = row.Bytes(7);
  entry.facts.upload_kind = row.Bytes(8);
  entry.facts.source_text = row.Bytes(9);
  entry.facts.records = row.Bytes(10);
  entry.answers = row.Bytes(11);
  entry.result = row.Bytes(12);
  entry.byte_count = row.Int(13);
  entry.bytes_sha256 = row.Bytes(14);
  entry.note = row.Bytes(15);
  entry.seal = row.Int(16);
  entry.previous_hash = row.Bytes(17);
  entry.chain_hash = row.Bytes(18);
  entry.writer = static_cast<long>(row.Int(19));
  entry.received = row.Int(20);
  entry.facts.origin = row.Bytes(21);
  return entry;
}

// The bytes 0x10 0x00 give 4096. More than four bytes would push the first ones out of the result.
std::uint32_t BigEndian(const unsigned char* bytes, int size) {
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i) value = value << 8 | bytes[i];
  return value;
}

// Whether the open database's file is shorter than its header says, read
// through SQLite's own handle: a descriptor of our own on the file, once
// closed, would drop every lock SQLite holds on it in this process.
bool CutShort(sqlite3* db, std::string* why) {
  sqlite3_file* file = nullptr;
  // Where the file or its header cannot be read, the answer is "not cut short": this look adds a
  // suspicion and leaves other errors to SQLite.
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods) {
    return false;
  }
  sqlite3_int64 size = 0;
  unsigned char header[100] = {};
  if (file->pMethods->xFileSize(file, &size) != SQLITE_OK || size < 100 ||
      file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK) {
    return false;
  }
  std::uint32_t page_size = BigEndian(header + 16, 2);
  // The header has two bytes for the page size, too few for 65536, so the file format writes 1 for
  // it.
  if (page_size == 1) page_size = 65536;
  const std::uint32_t pages = BigEndian(header + 28, 4);
  // The page count is valid only while the change counter matches this.
  const bool count_valid = BigEndian(header + 24, 4) == BigEndian(header + 92, 4);
  // Three pages of 4096 bytes make 12288, so a file of 8192 is cut short. The count is widened
  // first because the product may not fit in 32 bits.
  const sqlite3_int64 expected = sqlite3_int64{pages} * page_size;
  // A file longer than its header says is no sign of loss and passes.
  if (!count_valid || pages == 0 || size >= expected) return false;
  *why = "cut short: " + std::to_string(size) + " of " + std::to_string(expected) + " bytes";
  return true;
}

std::string DateStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  static std::mutex mutex;
  {
    std::lock_guard lock(mutex);
    // localtime hands out a buffer shared by the whole process, so the result is copied while the
    // lock is held.
    local = *std::localtime(&now);
  }
  char text[32];
  // Digits and a hyphen alone, as the stamp becomes part of a file name and Windows allows no
  // colon there.
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// A report on the archive at path, sound until a fault is found.
VerifyReport ReportOn(const std::string& path) {
  VerifyReport report;
  report.file = Utf8OfPath(PathOfUtf8(path).filename());
  return report;
}

// Rolls back when it goes out of scope without a successful commit, so the early returns in
// AppendBytes, Close and Import leave nothing half done. SQLite does not nest BEGIN: Append and
// Seal therefore run inside their caller's transaction and start none.
class Transaction {
 public:
  explicit Transaction(Database& db) : db_(db) {}
  ~Transaction() {
    if (open_) db_.Exec("ROLLBACK", nullptr);
  }
  int Begin(std::string* error) {
    // IMMEDIATE takes the write lock at once. Seal reads the chain's head and then moves it, and
    // no other program can seal in between.
    const int result = db_.Exec("BEGIN IMMEDIATE", error);
    open_ = result == SQLITE_OK;
    return result;
  }
  int Commit(std::string* error) {
    const int result = db_.Exec("COMMIT", error);
    // After a failed COMMIT the transaction still counts as open, so the destructor rolls it back.
    if (result == SQLITE_OK) open_ = false;
    return result;
  }

 private:
  Database& db_;
  bool open_ = false;
};

}  // namespace

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Gives the new path, or an empty string with the error set. The database must be closed before.
// The main file goes first: if it cannot be renamed, its WAL and the kept head stay with it.
std::string ArchiveStore::MoveAside(const std::string& path, std::string* error) {
  const std::string aside = path + ".damaged-" + DateStamp();
  std::error_code failed;
  fs::rename(PathOfUtf8(path), PathOfUtf8(aside), failed);
  if (failed) {
    *error = path + ": " + failed.message();
    return "";
  }
  // Its WAL goes with it under the name SQLite looks for; the shared-memory
  // index is made anew from it.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    if (fs::exists(PathOfUtf8(path + suffix), ignored)) fs::rename(PathOfUtf8(path + suffix), PathOfUtf8(aside + suffix), ignored);
  }
  // The kept head stands for entries of the old file. Left at the old path, it would make the new,
  // empty archive look short.
  MoveHeadAside(path, aside);
  return aside;
}

// Opens the file and brings it to the present schema. The SQLite result is handed back as it is,
// since Open decides by it whether the file is damaged.
int ArchiveStore::Prepare(std::string* error) {
  int result = db_.Open(path_, error);
  if (result != SQLITE_OK) return result;
  sqlite3_busy_timeout(db_.Handle(), kBusyTimeoutMs);
  // WAL lets the window, pqv120-cli and a list read while a download writes;
  // FULL makes every commit durable, so a power cut loses nothing committed.
  // Two programs that make a new archive at the same moment: the second may
  // find the change to WAL or the schema locked without its busy wait.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  do {
    result = db_.Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", error);
    if (result == SQLITE_OK) result = db_.Exec(kSchema, error);
    if (result == SQLITE_OK) result = AddMissingColumns(error);
    // Extended result codes carry the plain code in their low byte, so the mask catches the
    // special kinds of busy and locked too. Another outcome, good or bad, ends the loop at once.
    if ((result & 0xff) != SQLITE_BUSY && (result & 0xff) != SQLITE_LOCKED) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < give_up);
  if (result == SQLITE_OK) {
    // Counting makes SQLite read through the entries or an index of them, so damage there can show
    // now, while Open can still set the file aside.
    Statement count(db_, "SELECT count(*) FROM transfers");
    result = count.Step();
    if (result == SQLITE_ROW) result = SQLITE_OK;
    else *error = db_.Message();
  }
  return result;
}

// Archives made before a column was added get it, with its default.
int ArchiveStore::AddMissingColumns(std::string* error) {
  struct Column {
    const char* name;
    const char* add;
  };
  // SQLite adds a NOT NULL column to a table only with a default that is not NULL. A new archive
  // has these columns from the schema and is left alone.
  static constexpr Column kAdded[] = {
      {"received", "ALTER TABLE transfers ADD COLUMN received INTEGER NOT NULL DEFAULT 0"},
      {"origin", "ALTER TABLE transfers ADD COLUMN origin TEXT NOT NULL DEFAULT ''"},
  };
  for (const Column& column : kAdded) {
    Statement has(db_, "SELECT count(*) FROM pragma_table_info('transfers') WHERE name = ?");
    has.Bind(1, std::string_view(column.name));
    int result = has.Step();
    if (result != SQLITE_ROW) {
      *error = db_.Message();
      return result;
    }
    if (has.Int(0) == 0 && (result = db_.Exec(column.add, error)) != SQLITE_OK) return result;
  }
  return SQLITE_OK;
}

// Commits on this connection no longer copy the WAL back into the main file. It grows until a
// checkpoint is run, as Open does at its end.
void ArchiveStore::LeaveCheckpointsToOpen() { db_.Exec("PRAGMA wal_autocheckpoint=0", nullptr); }

// A path in moved_to means that a damaged archive was set aside under that name. The store
// returned is then a new, empty one, unless making it failed as well.
std::unique_ptr<ArchiveStore> ArchiveStore::Open(const std::string& path, std::string* moved_to,
                                                 std::string* error) {
  moved_to->clear();
  if (path.empty()) {
    *error = "no folder for the archive";
    return nullptr;
  }
  std::error_code failed;
  fs::create_directories(PathOfUtf8(path).parent_path(), failed);
  if (failed) {
    *error = path + ": " + failed.message();
    return nullptr;
  }
  std::unique_ptr<ArchiveStore> store(new ArchiveStore(path));
  std::string why;
  int result = store->Prepare(&why);
  // A file shorter than its header says: SQLite reads the missing pages as
  // empty ones until it trips over them. Another program may be extending it
  // just now: SQLite's own check, under its locks, decides.
  if (result == SQLITE_OK && CutShort(store->db_.Handle(), &why)) result = store->QuickCheck(&why);
  // Damage alone moves the file. A busy, locked or forbidden archive is reported and stays where
  // it is.
  if (IsDamage(result)) {
    // The connection has to go before the rename: Windows may refuse to rename an open file, and
    // elsewhere the handle would follow the old one.
    store->db_.Close();
    *moved_to = MoveAside(path, error);
    if (moved_to->empty()) return nullptr;
    result = store->Prepare(error);
  } else if (result != SQLITE_OK) {
    *error = path + ": " + why;
  }
  if (result != SQLITE_OK) return nullptr;
  std::string ignored;
  store->CloseAbandoned(&ignored);  // a read-only archive still lists
  KeepReserve(path);
  // PASSIVE copies what it can from the WAL and does not wait for readers or writers in other
  // programs.
  store->db_.Exec("PRAGMA wal_checkpoint(PASSIVE)", nullptr);
  return store;
}

// Creates no folder, sets nothing aside and closes no entries, unlike Open. At most one of missing
// and damaged is set. With neither set, a null result is some other failure, such as a file that
// may not be read.
std::unique_ptr<ArchiveStore> ArchiveStore::OpenToRead(const std::string& path, std::string* error, bool* missing,
                                                       bool* damaged) {
  *missing = *damaged = false;
  std::error_code failed;
  if (path.empty() || !fs::exists(PathOfUtf8(path), failed)) {
    *missing = !failed;
    *error = path.empty() ? Speak({"no folder for the archive", "没有存放传输记录的文件夹"})
                          : path + ": " + (failed ? failed.message() : Speak({"no archive yet", "还没有传输记录"}));
    return nullptr;
  }
  std::unique_ptr<ArchiveStore> store(new ArchiveStore(path));
  std::string why;
  int result = SQLITE_ERROR;
  // Where not even the shared-memory index can be made, immutable: what a
  // program killed left in the WAL is then not read.
  for (Database::Reading reading : {Database::Reading::kReadOnly, Database::Reading::kImmutable}) {
    result = store->db_.OpenToRead(path, reading, &why);
    if (result == SQLITE_OK) {
      sqlite3_busy_timeout(store->db_.Handle(), kBusyTimeoutMs);
      // Opening alone reads little of the file. This first query shows whether the WAL index can
      // be used and whether the chain table is there.
      Statement chain(store->db_, "SELECT seals FROM chain");
      result = chain.Step();
      if (result == SQLITE_ROW) result = SQLITE_OK;
      else why = store->db_.Message();
    }
    // Damage ends the loop as success does: the other way of reading would meet the same file.
    if (result == SQLITE_OK || IsDamage(result)) break;
  }
  // A file emptied (or never written) is a database without tables to SQLite.
  if (result != SQLITE_OK && !IsDamage(result) && store->db_.Handle()) {
    // Such a file counts as missing, so that the caller can go on to VerifyAbsent, where a kept
    // head still shows that entries were lost.
    Statement tables(store->db_, "SELECT count(*) FROM sqlite_master");
    if (tables.Step() == SQLITE_ROW && tables.Int(0) == 0) {
      *missing = true;
      *error = path + ": " + Speak({"no archive yet", "还没有传输记录"});
      return nullptr;
    }
  }
  if (result == SQLITE_OK && CutShort(store->db_.Handle(), &why)) result = store->QuickCheck(&why);
  if (result != SQLITE_OK) {
    *damaged = IsDamage(result);
    *error = path + ": " + why;
    return nullptr;
  }
  return store;
}

void ArchiveStore::KeepReserve(const std::string& path) {
  const fs::path reserve = PathOfUtf8(path + kReserveSuffix);
  std::error_code failed;
  // Leaves an existing reserve alone, and also stops when the file system cannot say whether there
  // is one.
  if (fs::exists(reserve, failed) || failed) return;
  {
    std::ofstream out(reserve, std::ios::binary);
    const std::string zeros(kReserveBytes, '\0');
    out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    // Closed before the test, because bytes still in the stream's buffer may fail to reach a full
    // disk only now.
    out.close();
    if (out) return;
  }
  // A part-written reserve would pass the exists test next time and never be made whole.
  fs::remove(reserve, failed);  // a disk too full for it: made when there is room again
}

// True when there was a reserve and it is now gone, so a caller learns whether room was won. The
// next Open makes it again.
bool ArchiveStore::FreeReserve() {
  std::error_code failed;
  return fs::remove(PathOfUtf8(path_ + kReserveSuffix), failed);
}

int ArchiveStore::QuickCheck(std::string* why) {
  Statement check(db_, "PRAGMA quick_check");
  const int result = check.Step();
  if (result != SQLITE_ROW) {
    *why = db_.Message();
    return result;
  }
  if (check.Bytes(0) == "ok") return SQLITE_OK;
  *why = check.Bytes(0);
  return SQLITE_CORRUPT;
}

// Returns false so that callers can end with it; in Import that becomes the id 0. A seen damage
// stays noted, while full_seen_ follows the latest failure. A message already in error is kept, so
// text left from an earlier call would hide the new one.
bool ArchiveStore::Fail(int result, std::string* error) {
  if (IsDamage(result)) damage_seen_ = true;
  full_seen_ = (result & 0xff) == SQLITE_FULL;
  if (error && error->empty()) *error = db_.Message();
  return false;
}

// Gives the new entry's id, or 0 on failure. Called alone, the row is committed at once and
// outlives a crash; within Import it belongs to that transaction.
std::int64_t ArchiveStore::Begin(const TransferFacts& facts, std::string* error) {
  Statement insert(db_,
                   "INSERT INTO transfers(kind, started, mode, port, device, settings, upload_kind,"
                   " source_text, records, writer, updated, origin) VALUES(?,?,?,?,?,?,?,?,?,?,?,?)");
  insert.Bind(1, facts.kind).Bind(2, facts.started_ms).Bind(3, std::int64_t{facts.mode});
  insert.Bind(4, facts.port).Bind(5, facts.device).Bind(6, facts.settings).Bind(7, facts.upload_kind);
  insert.BindBlob(8, facts.source_text).BindBlob(9, facts.records);
  // The process id lets a later Open tell a running transfer from an abandoned one. The update
  // time begins as the start, so an entry abandoned before its first bytes ends when it started.
  insert.Bind(10, std::int64_t{CurrentProcessId()}).Bind(11, facts.started_ms).Bind(12, facts.origin);
  const int result = insert.Step();
  if (result != SQLITE_DONE) {
    Fail(result, error);
    return 0;
  }
  return sqlite3_last_insert_rowid(db_.Handle());
}

// Needs the caller's transaction: the chunk and the entry's byte count must be stored together or
// not at all.
int ArchiveStore::Append(std::int64_t id, std::string_view bytes, std::string_view answers, std::string* error) {
  // Starts as done, so that answers without bytes skip the chunk and still reach the update.
  int result = SQLITE_DONE;
  if (!bytes.empty()) {
    // Chunks count from 1 within their transfer: with none yet, max is NULL and the sum 0 + 1.
    // Reading by this number puts the bytes back in order.
    Statement chunk(db_,
                    "INSERT INTO chunks VALUES(?1, (SELECT ifnull(max(seq), 0) + 1 FROM chunks WHERE transfer = ?1), ?2)");
    chunk.Bind(1, id).BindBlob(2, bytes);
    result = chunk.Step();
  }
  if (result == SQLITE_DONE) {
    // The answers are few: they stay in the entry's own row, where every
    // reader has always found them. || makes text of blobs, byte for byte.
    Statement count(db_,
                    "UPDATE transfers SET byte_count = byte_count + ?1, answers = CAST(answers || ?2 AS BLOB),"
                    " updated = ?3 WHERE id = ?4 AND seal IS NULL");
    // The time stored here becomes the entry's end if the program dies, as CloseAbandoned passes
    // it to Close.
    count.Bind(1, static_cast<std::int64_t>(bytes.size())).BindBlob(2, answers).Bind(3, NowMs()).Bind(4, id);
    result = count.Step();
  }
  if (result != SQLITE_DONE) {
    Fail(result, error);
    return result;
  }
  return SQLITE_OK;
}

// Commits on each call, so what has been appended is still there after a crash and can be sealed
// as interrupted.
bool ArchiveStore::AppendBytes(std::int64_t id, std::string_view bytes, std::string* error, std::string_view answers) {
  Transaction transaction(db_);
  int result = transaction.Begin(error);
  if (result != SQLITE_OK) return Fail(result, error);
  if (Append(id, bytes, answers, error) != SQLITE_OK) return false;
  if ((result = transaction.Commit(error)) != SQLITE_OK) return Fail(result, error);
  return true;
}

// Either output may be null. The hash runs over the joined bytes, so "AB" and "C" give the same as
// "ABC" and the way a transfer was cut into chunks does not matter. An entry without chunks gets
// the hash of empty input.
bool ArchiveStore::BytesAndHash(std::int64_t id, std::string* bytes, std::string* hash, std::string* error) {
  Statement chunks(db_, "SELECT bytes FROM chunks WHERE transfer = ? ORDER BY seq");
  chunks.Bind(1, id);
  Sha256 sha;
  if (bytes) bytes->clear();
  int result;
  std::string part;
  while ((result = chunks.Step()) == SQLITE_ROW) {
    // AppendBytes adds to the string, so the previous chunk has to go first.
    part.clear();
    chunks.AppendBytes(0, &part);
    sha.Add(part);
    if (bytes) bytes->append(part);
  }
  if (result != SQLITE_DONE) return Fail(result, error);
  if (hash) *hash = sha.HexDigest();
  return true;
}

bool ArchiveStore::Close(std::int64_t id, const std::string& result_text, std::int64_t ended_ms, std::string* error,
                         std::string_view last_bytes, std::string_view last_answers, const std::string& bytes_sha256,
                         std::int64_t received) {
  Transaction transaction(db_);
  int result = transaction.Begin(error);
  if (result != SQLITE_OK) return Fail(result, error);
  // The last bytes share the transaction with the seal: if sealing fails they are rolled back too,
  // and the same Close can be tried again without storing them twice.
  if ((!last_bytes.empty() || !last_answers.empty()) && Append(id, last_bytes, last_answers, error) != SQLITE_OK) {
    return false;
  }
  Entry sealed;
  if (!Seal(id, result_text, ended_ms, bytes_sha256, received, &sealed, error)) return false;
  if ((result = transaction.Commit(error)) != SQLITE_OK) return Fail(result, error);
  // Only after the commit. A head kept for a seal that was then rolled back would make verify
  // report a loss that never was.
  KeepHeadOutside(sealed);
  return true;
}

// Takes an entry in from elsewhere as one transaction and gives its new id, or 0 with nothing
// added. The entry gets a seal of its own in this chain: the seal, hashes and byte count it brings
// are not used, and an empty hash makes Seal work it out from the stored bytes.
std::int64_t ArchiveStore::Import(const Entry& entry, std::string_view bytes, std::string* error) {
  Transaction transaction(db_);
  int result = transaction.Begin(error);
  if (result != SQLITE_OK) return Fail(result, error);
  const std::int64_t id = Begin(entry.facts, error);
  Entry sealed;
  // The order matters: the id comes first, the bytes must be stored before Seal hashes them, and
  // the first failure skips the rest.
  if (id == 0 || ((!bytes.empty() || !entry.answers.empty()) && Append(id, bytes, entry.answers, error) != SQLITE_OK) ||
      !Seal(id, entry.result, entry.ended_ms, "", entry.received, &sealed, error) ||
      (!entry.note.empty() && !SetNote(id, entry.note, error))) {
    return 0;
  }
  if ((result = transaction.Commit(error)) != SQLITE_OK) return Fail(result, error);
  KeepHeadOutside(sealed);
  return id;
}

// Must run inside an IMMEDIATE transaction, because it reads the chain's head and builds on it.
// Only an open entry is found, so a second attempt on the same one fails and leaves its seal as it
// is.
bool ArchiveStore::Seal(std::int64_t id, const std::string& result_text, std::int64_t ended_ms,
                        const std::string& bytes_sha256, std::int64_t received, Entry* sealed, std::string* error) {
  int result;
  Statement select(db_, (std::string(kEntryColumns) + "WHERE id = ? AND seal IS NULL").c_str());
  select.Bind(1, id);
  if ((result = select.Step()) != SQLITE_ROW) {
    // CloseAbandoned looks for the words "is not open" in this message; the two must change
    // together.
    if (result == SQLITE_DONE) *error = "entry " + std::to_string(id) + " is not open";
    return Fail(result, error);
  }
  Entry entry = EntryOfRow(select);
  // Without a hash from the caller, the stored chunks are read back and both hash and count come
  // from them. With one, reading is saved and the count is the one Append has kept.
  if (bytes_sha256.empty()) {
    std::string bytes;
    if (!BytesAndHash(id, &bytes, &entry.bytes_sha256, error)) return false;
    entry.byte_count = static_cast<std::int64_t>(bytes.size());
  } else {
    entry.bytes_sha256 = bytes_sha256;
  }
  entry.result = result_text;
  entry.ended_ms = ended_ms;
  entry.received = received;

  Statement chain(db_, "SELECT seals, head FROM chain");
  if ((result = chain.Step()) != SQLITE_ROW) return Fail(result, error);
  // With 2 seals so far this entry becomes seal 3 and links to the hash of seal 2. The first entry
  // gets seal 1 and links to an empty string.
  entry.seal = chain.Int(0) + 1;
  entry.previous_hash = chain.Bytes(1);
  // The result, times, count and byte hash have to be final by now, since Verify computes the same
  // hash from the stored row.
  entry.chain_hash = ChainHash(entry, entry.previous_hash);

  Statement close(db_,
                  "UPDATE transfers SET ended = ?, result = ?, byte_count = ?, bytes_sha256 = ?,"
                  " seal = ?, previous_hash = ?, chain_hash = ?, writer = 0, received = ? WHERE id = ?");
  close.Bind(1, entry.ended_ms).Bind(2, entry.result).Bind(3, entry.byte_count);
  close.Bind(4, entry.bytes_sha256).Bind(5, entry.seal).Bind(6, entry.previous_hash).Bind(7, entry.chain_hash);
  close.Bind(8, entry.received).Bind(9, id);
  if ((result = close.Step()) != SQLITE_DONE) return Fail(result, error);
  // No WHERE is needed, as the table holds one row. It moves in the same transaction as the entry,
  // so chain and entries do not drift apart.
  Statement head(db_, "UPDATE chain SET seals = ?, head = ?");
  head.Bind(1, entry.seal).Bind(2, entry.chain_hash);
  if ((result = head.Step()) != SQLITE_DONE) return Fail(result, error);
  *sealed = std::move(entry);
  return true;
}

// Empty when no entry has this seal or the read fails. Compared with a kept hash, either counts as
// a mismatch.
std::string ArchiveStore::ChainHashAt(std::int64_t seal) {
  Statement select(db_, "SELECT chain_hash FROM transfers WHERE seal = ?");
  select.Bind(1, seal);
  return select.Step() == SQLITE_ROW ? select.Bytes(0) : "";
}

// Say the head stands at 3 and the archive was cut to 2. The next entry takes seal 3, which is not
// past the head, so the head stays. The one after takes 4, but the hash at 3 is not the kept one,
// so it stays again and the loss remains visible.
void ArchiveStore::KeepHeadOutside(const Entry& sealed) {
  const std::optional<SealedHead> kept = KeptHead(path_);
  // Another program sealed after this one, or this archive lost the entries
  // the head stands for: the head stays, and verify goes on saying so.
  if (kept && (kept->seals >= sealed.seal || ChainHashAt(kept->seals) != kept->hash)) return;
  KeepHead(path_, {sealed.seal, sealed.chain_hash, NowMs()});
}

// Seals entries whose program has ended as interrupted, in the order of their ids. The ids are
// gathered first, so that the SELECT is finished before Close changes the rows it walks.
bool ArchiveStore::CloseAbandoned(std::string* error) {
  std::vector<std::pair<std::int64_t, std::int64_t>> abandoned;  // id, last commit
  {
    Statement open(db_, "SELECT id, writer, updated FROM transfers WHERE seal IS NULL ORDER BY id");
    int result;
    while ((result = open.Step()) == SQLITE_ROW) {
      if (!ProcessRunning(static_cast<long>(open.Int(1)))) abandoned.emplace_back(open.Int(0), open.Int(2));
    }
    if (result != SQLITE_DONE) return Fail(result, error);
  }
  bool closed = true;
  for (const auto& [id, updated] : abandoned) {
    std::string why;
    // Another program may have closed it meanwhile: that is not a failure.
    if (!Close(id, kResultInterrupted, updated, &why) && why.find("is not open") == std::string::npos) {
      // One failure does not keep the others from being closed; error then holds the last one.
      closed = false;
      *error = why;
    }
  }
  return closed;
}

// Newest first. An empty kind or search leaves that filter out. The large blobs and the chain
// hashes come back empty, though still in their places for EntryOfRow; Get reads the whole entry.
bool ArchiveStore::List(const ListFilter& filter, std::vector<Entry>* entries, std::string* error) {
  Statement list(db_,
                 "SELECT id, kind, started, ended, mode, port, device, settings, upload_kind, x'', x'', x'',"
                 " result, byte_count, bytes_sha256, note, ifnull(seal, 0), '', '', writer, received, origin"
                 " FROM transfers WHERE (?1 = '' OR kind = ?1) AND started >= ?2"
                 " AND (?3 = '' OR instr(search_text, ?3)"
                 "      OR (?5 <> '' AND instr(?5, '|' || kind || ' ' || CASE upload_kind WHEN '' THEN mode ELSE upload_kind END || '|'))"
                 "      OR (?6 <> '' AND result <> '' AND instr(?6, '|' || result || '|')))"
                 " ORDER BY started DESC, id DESC LIMIT ?4");
  // The words the list shows for a kind or a result are found as well as those it is kept under
  // (each looked at only where the search names any: a row's text is not made for nothing).
  list.Bind(1, filter.kind).Bind(2, filter.since_ms).Bind(3, filter.search).Bind(4, filter.limit);
  // Both are lists with a bar on either side of each item. A row of kind K and mode 1 without an
  // upload kind looks for "|K 1|", and the closing bar keeps it from matching "|K 12|".
  list.Bind(5, KindsTitled(filter.search)).Bind(6, ResultsWorded(filter.search));
  entries->clear();
  int result;
  while ((result = list.Step()) == SQLITE_ROW) entries->push_back(EntryOfRow(list));
  if (result != SQLITE_DONE) return Fail(result, error);
  return true;
}

// An unknown id and a failed read both give no entry; only the second goes through Fail and can
// mark the archive as damaged or the disk as full.
std::optional<Entry> ArchiveStore::Get(std::int64_t id, std::string* error) {
  Statement select(db_, (std::string(kEntryColumns) + "WHERE id = ?").c_str());
  select.Bind(1, id);
  const int result = select.Step();
  if (result == SQLITE_ROW) return EntryOfRow(select);
  if (result == SQLITE_DONE) *error = Speak(kNoEntry, {std::to_string(id)});
  else Fail(result, error);
  return std::nullopt;
}

bool ArchiveStore::Bytes(std::int64_t id, std::string* bytes, std::string* error) {
  return BytesAndHash(id, bytes, nullptr, error);
}

// Works on open and sealed entries alike and leaves the chain as it is.
bool ArchiveStore::SetNote(std::int64_t id, const std::string& note, std::string* error) {
  Statement update(db_, "UPDATE transfers SET note = ? WHERE id = ?");
  update.Bind(1, note).Bind(2, id);
  const int result = update.Step();
  if (result != SQLITE_DONE) return Fail(result, error);
  // An UPDATE that matches no row still succeeds, so the number of changed rows tells whether the
  // entry exists. Writing the same note again counts as a change.
  if (sqlite3_changes(db_.Handle()) == 0) {
    *error = Speak(kNoEntry, {std::to_string(id)});
    return false;
  }
  return true;
}

// A failed read gives 0 as well, the same as an empty archive.
std::int64_t ArchiveStore::Count() {
  Statement count(db_, "SELECT count(*) FROM transfers");
  return count.Step() == SQLITE_ROW ? count.Int(0) : 0;
}

// SQLite changes this number when another connection commits, not for commits made here. It has
// meaning only against an earlier value from the same store.
std::int64_t ArchiveStore::DataVersion() {
  Statement version(db_, "PRAGMA data_version");
  return version.Step() == SQLITE_ROW ? version.Int(0) : 0;
}

// Goes from the file's structure to each entry and its link, then to the chain's end and last to
// the kept head, and reports the first fault. The count of checked entries is how far the chain
// held.
VerifyReport ArchiveStore::Verify() {
  VerifyReport report = ReportOn(path_);
  auto damaged = [&](const std::string& detail) { return Damaged(std::move(report), detail); };
  {
    std::string why;
    if (QuickCheck(&why) != SQLITE_OK) return damaged(why);
  }
  // The head kept outside first: a program that seals meanwhile then moves
  // the file past it, never the other way round.
  const std::optional<SealedHead> kept = KeptHead(path_);
  Statement chain(db_, "SELECT seals, head FROM chain");
  if (chain.Step() != SQLITE_ROW) return damaged(db_.Message());
  const std::int64_t seals = chain.Int(0);
  const std::string head = chain.Bytes(1);

  Statement sealed(db_, (std::string(kEntryColumns) + "WHERE seal IS NOT NULL ORDER BY seal").c_str());
  std::string previous;
  std::int64_t expected = 1, last_id = 0;
  int result;
  while ((result = sealed.Step()) == SQLITE_ROW) {
    Entry entry = EntryOfRow(sealed);
    // With seals 1, 2 and 4 the walk expects 3 and meets 4: an entry is gone, and the report names
    // the one with seal 2 before the gap. If the first is missing, that id is 0.
    if (entry.seal != expected) {
      report.state = VerifyReport::State::kRemoved;
      report.entry = last_id;
      return report;
    }
    std::string bytes_hash, error;
    std::string bytes;
    if (!BytesAndHash(entry.id, &bytes, &bytes_hash, &error)) return damaged(error);
    // The first two tests catch changed chunks, the third a broken link, and the last a change in
    // the fields that the chain hash covers.
    if (bytes_hash != entry.bytes_sha256 || static_cast<std::int64_t>(bytes.size()) != entry.byte_count ||
        entry.previous_hash != previous || ChainHash(entry, previous) != entry.chain_hash) {
      report.state = VerifyReport::State::kChanged;
      report.entry = entry.id;
      return report;
    }
    previous = entry.chain_hash;
    last_id = entry.id;
    ++expected;
    ++report.checked;
  }
  if (result != SQLITE_DONE) return damaged(db_.Message());
  // Entries removed from the end leave no gap for the walk to meet. If the chain row says 3 and
  // the walk ended after 2, this is where it shows.
  if (expected - 1 != seals || previous != head) {
    report.state = VerifyReport::State::kRemoved;
    report.entry = last_id;
    return report;
  }
  CompareKeptHead(kept, seals, &report);
  return report;
}

// Reads no bytes and walks no chain, so its cost does not grow with them. The checked count is
// taken from the chain row as it stands, and an altered entry goes unnoticed here.
VerifyReport ArchiveStore::CheckHead() {
  VerifyReport report = ReportOn(path_);
  const std::optional<SealedHead> kept = KeptHead(path_);  // first, as in Verify
  Statement chain(db_, "SELECT seals FROM chain");
  if (chain.Step() != SQLITE_ROW) return Damaged(std::move(report), db_.Message());
  report.checked = chain.Int(0);
  CompareKeptHead(kept, report.checked, &report);
  return report;
}

// Also notes the damage on the store itself, as Fail does for errors from SQLite.
VerifyReport ArchiveStore::Damaged(VerifyReport report, const std::string& detail) {
  damage_seen_ = true;
  report.state = VerifyReport::State::kDamaged;
  report.detail = detail;
  return report;
}

// With a kept head at 3, two seals are short, while three or five are sound if the hash at seal 3
// is still the kept one. More seals than the head knows are no fault, as it is written after the
// commit. Without a kept head the state stays as it was.
void ArchiveStore::CompareKeptHead(const std::optional<SealedHead>& kept, std::int64_t seals,
                                   VerifyReport* report) {
  if (!kept) return;
  report->sealed = kept->seals;
  report->sealed_ms = kept->sealed_ms;
  if (kept->seals > seals) report->state = VerifyReport::State::kShort;
  else if (ChainHashAt(kept->seals) != kept->hash) report->state = VerifyReport::State::kReplaced;
}

// With no file to read, the kept head alone decides: if there is one, entries existed and are
// lost; if not, no loss is known and the report stays sound.
VerifyReport ArchiveStore::VerifyAbsent(const std::string& path) {
  VerifyReport report = ReportOn(path);
  if (const std::optional<SealedHead> kept = KeptHead(path)) {
    report.state = VerifyReport::State::kShort;
    report.sealed = kept->seals;
    report.sealed_ms = kept->sealed_ms;
  }
  return report;
}

bool ArchiveStore::HasOrigin(const std::string& seal, bool* has, std::string* error) {
  // Its own entries too: a bag taken back into the archive it came from adds nothing.
  Statement select(db_, "SELECT count(*) FROM transfers WHERE instr(origin, ?1) > 0 OR chain_hash = ?1");
  select.Bind(1, seal);
  const int result = select.Step();
  if (result != SQLITE_ROW) return Fail(result, error);
  *has = select.Int(0) > 0;
  return true;
}

// Accepts 12 to 64 hex digits in either case; the start of an entry's chain hash is enough when no
// other entry shares it.
std::optional<Entry> ArchiveStore::FindSeal(const std::string& seal, std::string* error) {
  std::string prefix;
  for (char c : seal) {
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) || prefix.size() >= 64) break;
    prefix += c;
  }
  // The loop stops at the first character that is no hex digit, or after 64 digits. Twelve good
  // digits and a "g" leave a prefix of 12 against 13 given, so the comparison of lengths refuses
  // it.
  if (prefix.size() < kShortSealLength || prefix.size() != seal.size()) {
    *error = Speak({"'%1' is no seal: 12 to 64 hex digits", "'%1' 不是封存: 应为 12 到 64 位十六进制数字"}, {seal});
    return std::nullopt;
  }
  // Two rows are enough to know that the digits fit more than one entry.
  Statement select(db_, (std::string(kEntryColumns) +
                         "WHERE seal IS NOT NULL AND substr(chain_hash, 1, length(?1)) = ?1 LIMIT 2").c_str());
  select.Bind(1, prefix);
  std::optional<Entry> found;
  int result;
  while ((result = select.Step()) == SQLITE_ROW) {
    if (found) {
      *error = Speak({"more than one entry has the seal %1; give more of its digits",
                      "有不止一条记录的封存是 %1, 请多给几位"}, {seal});
      return std::nullopt;
    }
    found = EntryOfRow(select);
  }
  if (result != SQLITE_DONE) {
    Fail(result, error);
    return std::nullopt;
  }
  if (!found) *error = Speak({"no entry has the seal %1", "没有封存为 %1 的记录"}, {seal});
  return found;
}

// The same test CloseAbandoned makes, for an entry already read: no seal yet, and the process that
// wrote it no longer runs.
bool Abandoned(const Entry& entry) { return entry.Open() && !ProcessRunning(entry.writer); }

// An open entry has no chain hash yet, so its short seal is empty.
std::string ShortSeal(const Entry& entry) { return entry.chain_hash.substr(0, kShortSealLength); }

}  // namespace pqv::archive
