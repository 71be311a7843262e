// One transfer as the archive keeps it, and the hash that chains the
// entries: each covers the entry's own facts, the SHA-256 of its bytes and
// the hash of the entry closed before it.
#pragma once

#include <cstdint>
#include <string>

#include "archive/stored_facts.h"

namespace pqv::archive {

inline constexpr const char* kKindDownload = "download";
inline constexpr const char* kKindUpload = "upload";

// How a transfer ended, as the archive lists it: the message the transfer
// closed with (the same in every language), or one of the archive's own.
inline constexpr const char* kResultCompleted = "通讯结束";
inline constexpr const char* kResultStopped = kFactStopped.chinese;
// The program writing the entry ended without closing it (killed, a crash,
// a power cut): the bytes up to its last commit are kept.
inline constexpr const char* kResultInterrupted = kFactInterrupted.chinese;

// What is known when a transfer begins.
struct TransferFacts {
  std::string kind;  // kKindDownload or kKindUpload
  std::int64_t started_ms = 0;  // milliseconds since 1970 UTC
  int mode = 0;                 // 1 TQX100, 2 TQX200/250, 3 PQV900
  std::string port;             // "COM1" ..
  std::string device;           // the device that COM name opened
  std::string settings;         // the line settings, readable
  // Uploads: which upload, the window's text it was built from, the records.
  std::string upload_kind;
  std::string source_text;
  std::string records;
  // Taken in from a bag of another archive: where it came from (its bag,
  // number and seal there); empty for a transfer of this computer.
  std::string origin;
};

struct Entry {
  std::int64_t id = 0;
  TransferFacts facts;
  std::int64_t ended_ms = 0;  // 0 while the transfer runs
  std::string result;         // empty while it runs
  std::int64_t byte_count = 0;
  // A disk that was full when the transfer ended kept byte_count of the
  // bytes received; this many were (0: it holds them all).
  std::int64_t received = 0;
  std::string bytes_sha256;   // once closed
  std::string answers;        // uploads: the instrument's answers
  std::string note;           // the user's, outside the chain: it may change
  std::int64_t seal = 0;      // place in the chain, from 1; 0 while open
  std::string previous_hash;
  std::string chain_hash;
  long writer = 0;  // while open: the process writing it

  bool Open() const { return seal == 0; }
};

// "已存 N/M 字节: 磁盘已满" (in the chosen language) for an entry a full disk
// kept short, else empty.
std::string HeldText(const Entry& entry);

// The chain hash of a closed entry after the one whose hash is previous.
std::string ChainHash(const Entry& entry, const std::string& previous);

}  // namespace pqv::archive
