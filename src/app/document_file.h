// The document file: exactly the bytes of the window's text, no header, no
// terminator, no conversion of line ends or code page.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

namespace pqv {

// The window holds at most this many bytes; a longer file is refused.
inline constexpr std::int64_t kMaxDocumentBytes = 0xFFFFF;  // 1,048,575

enum class ReadStatus { kRead, kTooLarge, kFailed };

struct ReadResult {
  ReadStatus status = ReadStatus::kFailed;
  std::string bytes;  // when read
  QString reason;     // when failed: the system's words
};

// Reads the whole file. Never reads more than one byte past the limit, so a
// huge or endless file (a device, a pipe) is refused without being taken in.
ReadResult ReadDocumentFile(const QString& path);

// Writes bytes to a temporary file beside path and puts it in the place of
// path only once it is complete: a failure midway leaves the previous file
// as it was. False with the system's words in *reason.
bool WriteDocumentFile(const QString& path, const std::string& bytes, QString* reason);

}  // namespace pqv
