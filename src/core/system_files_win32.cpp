#include <windows.h>

#include "core/system_files.h"

namespace pqv {
namespace {

std::string Utf8OfWide(const wchar_t* text, int length) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

}  // namespace

SystemFailure LastSystemFailure() {
  const DWORD error = GetLastError();
  SystemFailure failure;
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length > 0) {
    failure.text = Utf8OfWide(text, static_cast<int>(length));
    while (!failure.text.empty() && (failure.text.back() == '\n' || failure.text.back() == '\r' ||
                                     failure.text.back() == ' ')) {
      failure.text.pop_back();
    }
  }
  if (text) LocalFree(text);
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
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// A renamed file keeps its own security; the folder's are inherited on creation.
void KeepPermissions(const std::filesystem::path&, const std::filesystem::path&) {}

}  // namespace pqv
