// Thin owners of an SQLite connection and its prepared statements: every
// value goes in through a bound parameter, never into the SQL text.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace pqv::archive {

class Database {
 public:
  Database() = default;
  ~Database() { Close(); }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // SQLITE_OK or the error; *error gets SQLite's message. Reading and
  // writing, made when missing.
  int Open(const std::string& path, std::string* error);
  // Only to read: as SQLite's read-only, or immutable, where not even the
  // shared-memory index beside the file can be made (a read-only disk).
  enum class Reading { kReadOnly, kImmutable };
  int OpenToRead(const std::string& path, Reading reading, std::string* error);
  void Close();
  sqlite3* Handle() const { return db_; }
  // Runs SQL without parameters (schema, pragmas, transactions).
  int Exec(const char* sql, std::string* error);
  std::string Message() const { return db_ ? sqlite3_errmsg(db_) : "no database"; }

 private:
  sqlite3* db_ = nullptr;
};

class Statement {
 public:
  Statement(const Database& db, const char* sql);
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Prepared() const { return statement_ != nullptr; }
  int PrepareResult() const { return prepare_result_; }
  // Parameters count from 1.
  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, std::string_view text);
  Statement& BindBlob(int index, std::string_view bytes);
  Statement& BindNull(int index);
  // SQLITE_ROW, SQLITE_DONE or the error.
  int Step();
  void Reset();

  std::int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }
  bool IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
  // Text and blob columns alike, byte for byte.
  std::string Bytes(int column) const;
  // Appends a column's bytes without an extra copy.
  void AppendBytes(int column, std::string* to) const;

 private:
  sqlite3_stmt* statement_ = nullptr;
  int prepare_result_ = SQLITE_OK;
};

// True for the errors that say the file is not a sound database.
bool IsDamage(int result);

}  // namespace pqv::archive
