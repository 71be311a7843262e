/*
 * Keeps the archiving switch and a single head text, which is stored together with the path of the
 * archive it belongs to.
 */
#include "core/archive_settings.h"

#include "core/stored_settings.h"

namespace pqv {
namespace {

// Beside the eight communication settings, in a group of their own.
constexpr const char* kGroup = "Archive";
// Values already stored are found only under these exact names.
constexpr const char* kArchivingKey = "enabled";
constexpr const char* kHeadPathKey = "head_path";
constexpr const char* kHeadKey = "head";

}  // namespace

bool LoadArchiving() {
  const std::optional<std::string> on = ReadStoredString(kGroup, kArchivingKey);
  // Nothing stored counts as on.
  return !on || StoredBool(*on);
}

void SaveArchiving(bool on) { WriteStoredStrings(kGroup, {{kArchivingKey, on ? "true" : "false"}}); }

std::string LoadArchiveHead(const std::string& archive_path) {
  // A path that was never stored compares unequal too, so both cases give an empty head.
  if (ReadStoredString(kGroup, kHeadPathKey) != archive_path) return "";
  return ReadStoredString(kGroup, kHeadKey).value_or("");
}

void SaveArchiveHead(const std::string& archive_path, const std::string& text) {
  // Written as a pair, since LoadArchiveHead accepts the head only with its path; saving for
  // another archive replaces both.
  WriteStoredStrings(kGroup, {{kHeadPathKey, archive_path}, {kHeadKey, text}});
}

}  // namespace pqv
