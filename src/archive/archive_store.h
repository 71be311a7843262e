// The archive file: every transfer with its bytes, in an SQLite database in
// WAL mode that several programs of the user share. One ArchiveStore is one
// connection, for one thread at a time; each program (and each download's
// writer) opens its own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_entry.h"
#include "archive/archive_head.h"
#include "archive/sqlite_statement.h"

namespace pqv::archive {

struct ListFilter {
  std::string kind;          // empty: every kind
  std::int64_t since_ms = 0;  // transfers begun at or after this
  std::string search;        // empty, or text found in port, device, result, kind or note
  std::int64_t limit = -1;   // -1: all
};

// What a check of the whole archive found: the first fault along the chain.
struct VerifyReport {
  // kShort: the file holds fewer sealed entries than the head kept outside
  // it says were sealed (removed from the end, emptied, an older copy).
  // kReplaced: the entry sealed last by the head kept outside is not the one
  // the file holds in that place.
  enum class State { kSound, kChanged, kRemoved, kShort, kReplaced, kDamaged };
  State state = State::kSound;
  // kChanged: the entry changed. kRemoved: the entry after which entries are
  // missing (0: before the first one left).
  std::int64_t entry = 0;
  std::int64_t checked = 0;  // closed entries found sound before the fault
  std::string detail;        // kDamaged: SQLite's words
  std::string file;          // the archive file's name
  // kShort, kReplaced: what the head kept outside the file says.
  std::int64_t sealed = 0;
  std::int64_t sealed_ms = 0;
};

class ArchiveStore {
 public:
  // Opens the archive at path (UTF-8), making it and its folder when missing,
  // and closes the entries of programs that ended without closing them. A
  // file that is not a sound archive (cut short, overwritten) is moved aside
  // under its own name with the date added, *moved_to names it, and a new one
  // begins. nullptr with *error when no archive can be opened there.
  static std::unique_ptr<ArchiveStore> Open(const std::string& path, std::string* moved_to,
                                            std::string* error);
  // Moves the damaged file at path (and its WAL) aside; its new name, or
  // empty with *error.
  static std::string MoveAside(const std::string& path, std::string* error);
  // Opens the archive at path only to read it: nothing is made, moved or
  // closed, so that it reads on a read-only disk, on a copy and while another
  // program writes. nullptr with *error when it cannot be read; *missing
  // says there is no archive there at all, *damaged that the file is not a
  // sound archive.
  static std::unique_ptr<ArchiveStore> OpenToRead(const std::string& path, std::string* error,
                                                  bool* missing, bool* damaged);

  // A new open entry for a transfer that begins; its id, 0 on failure.
  std::int64_t Begin(const TransferFacts& facts, std::string* error);
  // Appends bytes, and an upload's answers, to an open entry, in one
  // transaction.
  bool AppendBytes(std::int64_t id, std::string_view bytes, std::string* error, std::string_view answers = {});
  // Closes an open entry: its end, result and the hash of its bytes go into
  // the chain after the entry closed last, with the answers it holds.
  // last_bytes and last_answers are appended first, in the same transaction.
  // bytes_sha256, when the writer kept it along the way, spares reading the
  // bytes back; else it is taken from what is stored. received, when not 0:
  // the transfer received this many bytes, more than a full disk let the
  // entry hold.
  bool Close(std::int64_t id, const std::string& result, std::int64_t ended_ms, std::string* error,
             std::string_view last_bytes = {}, std::string_view last_answers = {},
             const std::string& bytes_sha256 = "", std::int64_t received = 0);
  // A closed entry of another archive (a bag's) taken in with its bytes, in
  // one transaction: sealed in this chain, or not there at all. Its id, 0
  // on failure.
  std::int64_t Import(const Entry& entry, std::string_view bytes, std::string* error);
  // Gives up the room kept beside the archive for closing entries on a full
  // disk; false when there was none.
  bool FreeReserve();
  // Checkpoints are left to the next Open: a download's writer then never
  // waits for one when it closes its entry.
  void LeaveCheckpointsToOpen();
  // Closes, as interrupted, every open entry whose program no longer runs.
  bool CloseAbandoned(std::string* error);

  // Newest first.
  bool List(const ListFilter& filter, std::vector<Entry>* entries, std::string* error);
  std::optional<Entry> Get(std::int64_t id, std::string* error);
  // The entry's bytes exactly as they were received (a download) or echoed (an upload).
  bool Bytes(std::int64_t id, std::string* bytes, std::string* error);
  bool SetNote(std::int64_t id, const std::string& note, std::string* error);
  std::int64_t Count();
  // Changes whenever another connection has committed.
  std::int64_t DataVersion();

  VerifyReport Verify();
  // Only the head kept outside the file against the chain the file holds:
  // kShort (checked then counts the entries sealed in the file), kReplaced
  // or kSound. It reads no entry's bytes, so that a transfer need not wait.
  VerifyReport CheckHead();
  // Whether an entry has this seal, or was taken in from a bag whose entry had it.
  bool HasOrigin(const std::string& seal, bool* has, std::string* error);
  // What verify finds where there is no archive file: sound, unless the
  // head kept outside says entries were sealed there.
  static VerifyReport VerifyAbsent(const std::string& path);
  // The sealed entry whose chain hash begins with seal (hex, any case, at
  // least kShortSealLength digits); nullopt with *error when none or more
  // than one does.
  std::optional<Entry> FindSeal(const std::string& seal, std::string* error);

  const std::string& Path() const { return path_; }
  // True once an error of this connection said the file is damaged.
  bool DamageSeen() const { return damage_seen_; }
  // True when the last error of this connection said the disk is full.
  bool FullSeen() const { return full_seen_; }

 private:
  explicit ArchiveStore(std::string path) : path_(std::move(path)) {}
  int Prepare(std::string* error);
  int AddMissingColumns(std::string* error);
  static void KeepReserve(const std::string& path);
  // SQLITE_OK when SQLite finds the file sound, else the error with *why.
  int QuickCheck(std::string* why);
  int Append(std::int64_t id, std::string_view bytes, std::string_view answers, std::string* error);
  bool Fail(int result, std::string* error);
  bool BytesAndHash(std::int64_t id, std::string* bytes, std::string* hash, std::string* error);
  // After a seal: the head kept outside the file moves on when this archive
  // holds the head it had (never over the head of entries lost from here).
  void KeepHeadOutside(const Entry& sealed);
  // Closes the open entry into the chain inside a transaction of the caller's.
  bool Seal(std::int64_t id, const std::string& result, std::int64_t ended_ms, const std::string& bytes_sha256,
            std::int64_t received, Entry* sealed, std::string* error);
  std::string ChainHashAt(std::int64_t seal);
  // The report, of a file found damaged (and the store knowing it).
  VerifyReport Damaged(VerifyReport report, const std::string& detail);
  // The head kept outside against this file's seals and head: kShort or
  // kReplaced into *report, else it is left as it is.
  void CompareKeptHead(const std::optional<SealedHead>& kept, std::int64_t seals, VerifyReport* report);

  std::string path_;
  Database db_;
  bool damage_seen_ = false;
  bool full_seen_ = false;
};

// An open entry whose program no longer runs: interrupted, though only the
// next program that writes the archive closes it.
bool Abandoned(const Entry& entry);

// A seal as the user writes it down: the first digits of its chain hash.
inline constexpr std::size_t kShortSealLength = 12;
std::string ShortSeal(const Entry& entry);

// Milliseconds since 1970 UTC, now.
std::int64_t NowMs();

}  // namespace pqv::archive
