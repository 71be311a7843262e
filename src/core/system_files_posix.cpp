/*
 * Explains the last failed POSIX call from errno and replaces files through rename and chmod.
 * After MoveReplacing returns false, LastSystemFailure must be asked before another call changes
 * errno.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/system_error_text.h"
#include "core/system_files.h"

namespace pqv {

SystemFailure LastSystemFailure() {
  // Copied first, because looking up the text may itself change errno.
  const int error = errno;
  SystemFailure failure;
  failure.text = SystemErrorText(static_cast<unsigned long>(error));
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      failure.cause = FailureCause::kDiskFull;
      break;
    case EFBIG:
      failure.cause = FailureCause::kTooLarge;
      break;
    case EACCES:
    case EPERM:
    case EROFS:
      failure.cause = FailureCause::kDenied;
      break;
    case ENOENT:
    case ENOTDIR:
      failure.cause = FailureCause::kNoFolder;
      break;
    case EBUSY:
    case ETXTBSY:
      failure.cause = FailureCause::kInUse;
      break;
    default:
      break;
  }
  return failure;
}

bool MoveReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  // rename works only within one file system; across two it fails and to stays as it was.
  return std::rename(from.c_str(), to.c_str()) == 0;
}

void KeepPermissions(const std::filesystem::path& like, const std::filesystem::path& to) {
  struct stat old {};
  // The mask drops the file type bits: 0100644 becomes 0644. If like does not exist, to keeps its
  // own mode.
  if (stat(like.c_str(), &old) == 0) chmod(to.c_str(), old.st_mode & 07777);
}

}  // namespace pqv
