/*
 * Opens SQLite connections and runs prepared statements on them, handing SQLite's own result codes
 * back to the caller. Database owns the connection that a Statement is prepared on. A failed
 * prepare leaves no statement but keeps its code, which Step then returns, so a caller can bind
 * and step and look at one result at the end.
 */
#include "archive/sqlite_statement.h"

namespace pqv::archive {

namespace {

// path as an SQLite file URI: the characters a URI gives a meaning escaped,
// the platform's separators as slashes, an absolute path (a drive letter
// too) after an empty authority.
std::string FileUri(const std::string& path) {
  std::string uri = "file:";
  if (path.size() > 1 && path[1] == ':') uri += "///";
  else if (!path.empty() && (path[0] == '/' || path[0] == '\\')) uri += "//";
  for (char c : path) {
    if (c == '\\') {
      uri += '/';
    } else if (c == '%' || c == '?' || c == '#') {
      static const char kHex[] = "0123456789abcdef";
      uri += '%';
      uri += kHex[static_cast<unsigned char>(c) >> 4];
      uri += kHex[c & 0xf];
    } else {
      uri += c;
    }
  }
  return uri;
}

}  // namespace

int Database::Open(const std::string& path, std::string* error) {
  Close();
  const int result =
      sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  // SQLite usually leaves a handle even when opening fails; it holds the message, so that is read
  // before Close gives it up.
  if (result != SQLITE_OK) {
    *error = Message();
    Close();
  }
  return result;
}

int Database::OpenToRead(const std::string& path, Reading reading, std::string* error) {
  Close();
  // The query is joined on after escaping, so a ? in the path cannot begin it early.
  const std::string uri = FileUri(path) + (reading == Reading::kImmutable ? "?immutable=1" : "?mode=ro");
  const int result =
      sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (result != SQLITE_OK) {
    *error = Message();
    Close();
  }
  return result;
}

void Database::Close() {
  // With statements still unfinalized, close_v2 puts off the real closing until the last of them
  // is finalized.
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

int Database::Exec(const char* sql, std::string* error) {
  char* message = nullptr;
  const int result = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  if (result != SQLITE_OK && error) *error = message ? message : sqlite3_errstr(result);
  sqlite3_free(message);
  return result;
}

Statement::Statement(const Database& db, const char* sql) {
  prepare_result_ = sqlite3_prepare_v2(db.Handle(), sql, -1, &statement_, nullptr);
  if (prepare_result_ != SQLITE_OK) {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
  }
}

Statement& Statement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(statement_, index, value);
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's view may end before Step.
  sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
  // An empty blob stays a blob, not NULL.
  static const char kNothing = 0;
  sqlite3_bind_blob64(statement_, index, bytes.empty() ? &kNothing : bytes.data(), bytes.size(),
                      SQLITE_TRANSIENT);
  return *this;
}

Statement& Statement::BindNull(int index) {
  sqlite3_bind_null(statement_, index);
  return *this;
}

int Statement::Step() { return statement_ ? sqlite3_step(statement_) : prepare_result_; }

void Statement::Reset() {
  sqlite3_reset(statement_);
  // sqlite3_reset alone keeps the old values; after this, a parameter not bound again is NULL.
  sqlite3_clear_bindings(statement_);
}

std::string Statement::Bytes(int column) const {
  std::string bytes;
  AppendBytes(column, &bytes);
  return bytes;
}

void Statement::AppendBytes(int column, std::string* to) const {
  const void* data = sqlite3_column_blob(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  if (data && size > 0) to->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

bool IsDamage(int result) {
  // Extended codes keep the primary one in the low byte: SQLITE_CORRUPT_INDEX, 779, gives 11,
  // SQLITE_CORRUPT.
  const int primary = result & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace pqv::archive
