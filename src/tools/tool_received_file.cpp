/*
 * Collects received text in a file beside the target and moves it into place in Finish, once it is
 * synced and closed. Open has to succeed before Append or Finish is called. The first failed write
 * is kept in failure_, which makes later Appends refuse and Finish report it.
 */
#include "tools/tool_received_file.h"

#include <unistd.h>

#include "core/system_files.h"
#include "core/utf8_path.h"
#include "tools/tool_io.h"

namespace pqv::cli {

ReceivedFile::~ReceivedFile() {
  if (fd_ >= 0) close(fd_);
}

bool ReceivedFile::Open(const std::string& path, std::string* error) {
  OutputTarget target;
  const std::filesystem::path extension = PathOfUtf8(path).extension();
  if (!PlanOutputFile(path, extension.empty() ? ".txt" : Utf8OfPath(extension), &target, error)) {
    return false;
  }
  shown_ = path;
  files_ = std::make_unique<OutputFiles>(std::move(target));
  if (!files_->Begin(error)) return false;
  fd_ = OpenForWriting(PathOfUtf8(files_->WriterPath()));
  if (fd_ < 0) {
    *error = WriteFailureMessage(shown_, LastSystemFailure());
    return false;
  }
  return true;
}

bool ReceivedFile::Append(std::string_view text) {
  if (!failure_.empty()) return false;
  if (text.empty()) return true;
  if (!WriteAll(fd_, text)) {
    failure_ = WriteFailureMessage(shown_, LastSystemFailure());
    return false;
  }
  written_ = true;
  return true;
}

bool ReceivedFile::Finish(IfNothingWritten if_nothing, std::string* error) {
  // With nothing written there is nothing to sync, and the sync is skipped.
  if (!failure_.empty() || (written_ && !SyncToDisk(fd_))) {
    if (failure_.empty()) failure_ = WriteFailureMessage(shown_, LastSystemFailure());
    *error = failure_;
    return false;
  }
  const bool closed = close(fd_) == 0;
  // Cleared even when close failed, so the destructor does not close the same number again.
  fd_ = -1;
  if (!closed) {
    *error = WriteFailureMessage(shown_, LastSystemFailure());
    return false;
  }
  // Else the folder beside goes with files_.
  if (!written_ && if_nothing == IfNothingWritten::kLeaveTheFile) return true;
  if (files_->Commit(error)) return true;
  *error += "\n收到的文本保存在 " + files_->WriterPath();
  // Without this the folder holding the text would go with files_, and the message would name a
  // path that no longer exists.
  files_->Keep();
  return false;
}

}  // namespace pqv::cli
