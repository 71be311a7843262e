// The document file: exactly the bytes of the window's text, no header, no
// terminator, no conversion of line ends or code page.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

namespace pqv {

// What the user types, pastes or drops never takes the text beyond this many
// bytes, the text window's limit, or beyond a longer text's size when the
// program put it there (see ByteTextEdit).
inline constexpr std::int64_t kMaxDocumentBytes = 0xFFFFF;  // 1,048,575

// The largest file that opens. The program's own insertions (a download, a
// conversion) may take the text far beyond what can be typed, and what the
// program saves must open again: a long download at 115200 baud gathers some
// 40 MB an hour. Saving a text longer still is warned of (TooLargeToReopen).
inline constexpr std::int64_t kMaxOpenBytes = 64 * 1024 * 1024;  // 67,108,864

enum class ReadStatus { kRead, kTooLarge, kFailed };

struct ReadResult {
  ReadStatus status = ReadStatus::kFailed;
  std::string bytes;  // when read
  // When failed: why, with the common causes (no such file, no permission, a
  // full disk) in our words, then the system's text on a line of its own
  // ("系统信息: ..."); when too large: the file's size and the limit.
  QString reason;
};

// Reads the whole file. Never reads more than one byte past kMaxOpenBytes, so
// a huge or endless file (a device, a pipe) is refused without being taken in.
ReadResult ReadDocumentFile(const QString& path);

// Writes bytes to a temporary file beside path and puts it in the place of
// path only once it is complete: a failure midway leaves the previous file
// as it was. False with the reason in *reason, given as ReadResult's.
bool WriteDocumentFile(const QString& path, const std::string& bytes, QString* reason);

// "该文件有 %1 字节, 本程序最多打开 67,108,864 字节的文件。"
QString TooLargeReason(std::int64_t size);

// True when a text of this many bytes, once saved, could not be opened again.
inline bool TooLargeToReopen(std::int64_t size) { return size > kMaxOpenBytes; }

// 1048576 as "1,048,576".
QString GroupedDigits(std::int64_t number);

}  // namespace pqv
