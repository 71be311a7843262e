/*
 * Explains the last failed Windows call from GetLastError and replaces files with MoveFileExW. The
 * error is kept per thread, so LastSystemFailure must run on the thread whose call failed, before
 * that thread makes another.
 */
#include <windows.h>

#include "core/system_error_text.h"
#include "core/system_files.h"

namespace pqv {

SystemFailure LastSystemFailure() {
  // Taken first, because the calls that fetch the text can overwrite it.
  const DWORD error = GetLastError();
  SystemFailure failure;
  failure.text = SystemErrorText(error);
  // Windows has no text for some codes; the number then stands in, as in "error 12345".
  if (failure.text.empty()) failure.text = "error " + std::to_string(error);
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      failure.cause = FailureCause::kDiskFull;
      break;
    case ERROR_FILE_TOO_LARGE:
      failure.cause = FailureCause::kTooLarge;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      failure.cause = FailureCause::kDenied;
      break;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
      failure.cause = FailureCause::kNoFolder;
      break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      failure.cause = FailureCause::kInUse;
      break;
    default:
      break;
  }
  return failure;
}

bool MoveReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Write-through makes the call wait until the move is on the disk. Copying is not allowed here,
  // so a move to another volume fails.
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// A renamed file keeps its own security; the folder's are inherited on creation.
void KeepPermissions(const std::filesystem::path&, const std::filesystem::path&) {}

}  // namespace pqv
