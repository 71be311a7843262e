/*
 * Loads a document into memory up to the opening limit and saves one through QSaveFile, returning
 * a user-readable reason on failure. Both directions build that reason in Reason, which puts the
 * cause found by OurWords above the system's own text. OurWords asks the file system only after an
 * operation has failed, so its answer describes the state at that moment.
 */
#include "app/document_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <algorithm>

namespace pqv {
namespace {

// Our words for the common causes; empty when none applies.
QString OurWords(const QString& path, bool writing, std::int64_t size, QFileDevice::FileError error) {
  const QFileInfo file(path);
  const QFileInfo folder(file.absolutePath());
  if (!writing) {
    // Existence comes first, because a missing file also counts as unreadable and would otherwise
    // be reported as a permission problem.
    if (!file.exists()) return QString::fromUtf8("找不到该文件。");
    if (file.isDir()) return QString::fromUtf8("这是一个文件夹, 不是文件。");
    if (!file.isReadable()) return QString::fromUtf8("没有读取该文件的权限。");
    return {};
  }
  // When writing, a missing file is no cause, since a save may create it; only its folder must
  // exist.
  if (!folder.isDir()) return QString::fromUtf8("找不到要保存到的文件夹。");
  if (file.isDir()) return QString::fromUtf8("这是一个文件夹, 不是文件。");
  const QStorageInfo storage(folder.absoluteFilePath());
  // Free space counts only when it is known: an invalid storage or a negative figure says nothing
  // about the disk.
  if (error == QFileDevice::ResourceError ||
      (storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < size)) {
    return QString::fromUtf8("磁盘已满: 没有足够的空间保存该文件。");
  }
  if (!folder.isWritable() || (file.exists() && !file.isWritable())) {
    return QString::fromUtf8("没有写入该位置的权限。");
  }
  return {};
}

// Our words where we have them, then the system's text on a line of its own.
QString Reason(const QString& path, bool writing, std::int64_t size, QFileDevice::FileError error,
               const QString& system_text) {
  const QString ours = OurWords(path, writing, size, error);
  const QString line = QString::fromUtf8("系统信息: ") + system_text;
  return ours.isEmpty() ? line : ours + u'\n' + line;
}

// Takes the error and its text from the device, so it must run before another operation on that
// device changes them.
QString Reason(const QString& path, bool writing, std::int64_t size, const QFileDevice& file) {
  return Reason(path, writing, size, file.error(), file.errorString());
}

}  // namespace

QString GroupedDigits(std::int64_t number) {
  QString digits = QString::number(number);
  // Going from the right keeps the positions still to come valid. 1048575 has 7 digits: commas go
  // in at 4 and 1, giving 1,048,575. With a minus sign the loop stops at 1, so -123456 becomes
  // -123,456 with no comma behind the sign.
  for (qsizetype at = digits.size() - 3; at > (digits.startsWith(u'-') ? 1 : 0); at -= 3) {
    digits.insert(at, u',');
  }
  return digits;
}

QString TooLargeReason(std::int64_t size) {
  return QString::fromUtf8("该文件有 %1 字节, 本程序最多打开 %2 字节的文件。")
      .arg(GroupedDigits(size), GroupedDigits(kMaxOpenBytes));
}

ReadResult ReadDocumentFile(const QString& path) {
  ReadResult result;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    result.reason = Reason(path, false, 0, file);
    return result;
  }
  std::string bytes;
  char chunk[65536];
  while (static_cast<std::int64_t>(bytes.size()) <= kMaxOpenBytes) {
    // The room includes one byte beyond the limit. After exactly 67,108,864 bytes it is 1, and
    // that last read tells a file that ends there from a longer one.
    auto room = static_cast<qint64>(kMaxOpenBytes + 1 - static_cast<std::int64_t>(bytes.size()));
    qint64 got = file.read(chunk, std::min<qint64>(room, sizeof chunk));
    if (got < 0) {
      result.reason = Reason(path, false, 0, file);
      // The status is still kFailed and the bytes gathered so far are dropped with the local
      // string, so a caller gets no partial text.
      return result;
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  if (static_cast<std::int64_t>(bytes.size()) > kMaxOpenBytes) {
    result.status = ReadStatus::kTooLarge;
    // A device or a pipe has no size to tell.
    const qint64 size = file.isSequential() ? 0 : file.size();
    // The size is named only when it exceeds the limit itself; a source reporting 0 gets the text
    // with the limit alone.
    result.reason = size > kMaxOpenBytes
                        ? TooLargeReason(size)
                        : QString::fromUtf8("本程序最多打开 %1 字节的文件。").arg(GroupedDigits(kMaxOpenBytes));
    return result;
  }
  result.status = ReadStatus::kRead;
  result.bytes = std::move(bytes);
  return result;
}

bool WriteDocumentFile(const QString& path, const std::string& bytes, QString* reason) {
  QSaveFile file(path);
  auto size = static_cast<qint64>(bytes.size());
  if (!file.open(QIODevice::WriteOnly)) {
    *reason = Reason(path, true, size, file);
    return false;
  }
  // The size is checked as well: a write cut short (a full disk, a file size
  // limit) is not always reported as an error.
  if (file.write(bytes.data(), size) != size || !file.flush() || file.size() != size) {
    *reason = file.error() != QFileDevice::NoError
                  ? Reason(path, true, size, file)
                  : Reason(path, true, size, QFileDevice::NoError, QString::fromUtf8("文件未能完整写入。"));
    // The reason is composed first, because cancelling sets an error of its own on the file.
    file.cancelWriting();
    return false;
  }
  // Only here does the new content replace the old file, and this step can fail too. On success
  // *reason is left untouched.
  if (!file.commit()) {
    *reason = Reason(path, true, size, file);
    return false;
  }
  return true;
}

}  // namespace pqv
