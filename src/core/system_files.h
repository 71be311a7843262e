// The operating system's side of writing a file for the user: why the last call failed,
// and the move that puts a finished file in the place of another.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace pqv {

enum class FailureCause { kDiskFull, kTooLarge, kDenied, kNoFolder, kInUse, kOther };

struct SystemFailure {
  FailureCause cause = FailureCause::kOther;
  std::string text;  // the system's own words, UTF-8
};

// Why the last system call of this thread failed (errno; on Windows GetLastError).
SystemFailure LastSystemFailure();

// Why a call of the standard library failed, as its error code tells.
SystemFailure FailureOf(const std::error_code& error);

// The message of a failed write: why in our words on the first line, what
// to do on the next, the system's own words last ("系统信息: ...").
std::string WriteFailureMessage(const std::string& path, const SystemFailure& failure);

// Renames from to to, replacing a file at to in one step; false with
// LastSystemFailure() telling why.
bool MoveReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Gives the file at to the permissions of the file at like (a replaced file
// keeps them); nothing where the platform keeps them otherwise.
void KeepPermissions(const std::filesystem::path& like, const std::filesystem::path& to);

}  // namespace pqv
