#include "app/document_file.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace pqv {

ReadResult ReadDocumentFile(const QString& path) {
  ReadResult result;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    result.reason = file.errorString();
    return result;
  }
  std::string bytes;
  char chunk[65536];
  while (static_cast<std::int64_t>(bytes.size()) <= kMaxDocumentBytes) {
    auto room = static_cast<qint64>(kMaxDocumentBytes + 1 - static_cast<std::int64_t>(bytes.size()));
    qint64 got = file.read(chunk, std::min<qint64>(room, sizeof chunk));
    if (got < 0) {
      result.reason = file.errorString();
      return result;
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  if (static_cast<std::int64_t>(bytes.size()) > kMaxDocumentBytes) {
    result.status = ReadStatus::kTooLarge;
    return result;
  }
  result.status = ReadStatus::kRead;
  result.bytes = std::move(bytes);
  return result;
}

bool WriteDocumentFile(const QString& path, const std::string& bytes, QString* reason) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    *reason = file.errorString();
    return false;
  }
  // The size is checked as well: a write cut short (a full disk, a file size
  // limit) is not always reported as an error.
  auto size = static_cast<qint64>(bytes.size());
  if (file.write(bytes.data(), size) != size || !file.flush() || file.size() != size) {
    *reason = file.error() != QFileDevice::NoError ? file.errorString()
                                                   : QString::fromUtf8("文件未能完整写入。");
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    *reason = file.errorString();
    return false;
  }
  return true;
}

}  // namespace pqv
