/*
 * Replaces a file by writing its new bytes under a temporary name and renaming that over the
 * target. Failures return false with the reason in *error.
 */
#include "archive/export_file.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace pqv::archive {

namespace fs = std::filesystem;

bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string* error) {
  // The u8string makes the path be read as UTF-8 and not in the platform's narrow encoding.
  fs::path target(std::u8string(path.begin(), path.end()));
  std::error_code failed;
  fs::file_status status = fs::symlink_status(target, failed);
  // A link is followed, so that it stays a link to the file written.
  if (!failed && fs::is_symlink(status)) {
    // Works even when the link's target does not exist yet.
    target = fs::weakly_canonical(target, failed);
    if (!failed) status = fs::status(target, failed);
  }
  // A missing file may come with an error code too, but is a normal case here.
  if (failed && status.type() != fs::file_type::not_found) {
    *error = path + ": " + failed.message();
    return false;
  }
  if (status.type() != fs::file_type::not_found && status.type() != fs::file_type::regular) {
    *error = path + ": not a regular file; left alone";
    return false;
  }
  std::random_device random;
  fs::path temporary = target;
  temporary += ".tmp-" + std::to_string(random());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error, such as a full disk, shows before the
    // rename.
    out.close();
    if (!out) {
      *error = path + ": cannot be written";
      fs::remove(temporary, failed);
      return false;
    }
  }
  fs::rename(temporary, target, failed);
  if (failed) {
    *error = path + ": " + failed.message();
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  }
  return true;
}

}  // namespace pqv::archive
