/*
 * Keeps the head of the archive's chain in two places, a small text file beside the archive and,
 * once KeepHeadCopyIn has handed in callbacks, the user's settings. KeepHead writes the same text
 * to both; KeptHead parses both and takes the one with more seals, so a place that is lost or
 * behind does not lower the count. The callbacks sit in one object for the whole process, without
 * a lock, so they must be set before other threads come here.
 */
#include "archive/archive_head.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/running_process.h"
#include "core/utf8_path.h"

namespace pqv::archive {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFirstLine = "pqv120-archive-head 1";

HeadCopy& SettingsCopy() {
  static HeadCopy copy;
  return copy;
}

bool ParseCount(std::string_view text, std::int64_t* value) {
  // Eighteen digits at most: 999999999999999999 still fits 64 bits, so the sum below cannot
  // overflow.
  if (text.empty() || text.size() > 18) return false;
  std::int64_t number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  *value = number;
  return true;
}

bool IsHash(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::optional<SealedHead> ReadHeadFile(const std::string& archive_path) {
  std::ifstream in(PathOfUtf8(HeadFilePath(archive_path)), std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(4096, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return HeadOfText(text);
}

void WriteHeadFile(const std::string& archive_path, const std::string& text) {
  const fs::path path = PathOfUtf8(HeadFilePath(archive_path));
  // Written under another name and then renamed, so that a failed write leaves the old head in
  // place. The process id keeps two programs from writing the same temporary file.
  fs::path temporary = path;
  temporary += ".tmp-" + std::to_string(CurrentProcessId());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the check, because buffered text may reach the disk only now and a full disk
    // shows in the stream only then.
    out.close();
    std::error_code ignored;
    if (!out) {
      fs::remove(temporary, ignored);
      return;
    }
  }
  std::error_code failed;
  fs::rename(temporary, path, failed);
  if (failed) fs::remove(temporary, failed);
}

}  // namespace

std::string HeadText(const SealedHead& head) {
  std::string text(kFirstLine);
  text += "\nseals " + std::to_string(head.seals) + "\nhash " + head.hash + "\nsealed " +
          std::to_string(head.sealed_ms) + "\n";
  return text;
}

std::optional<SealedHead> HeadOfText(std::string_view text) {
  const std::string_view keys[] = {kFirstLine, "seals ", "hash ", "sealed "};
  std::string_view values[4];
  for (int i = 0; i < 4; ++i) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (line.substr(0, keys[i].size()) != keys[i]) return std::nullopt;
    values[i] = line.substr(keys[i].size());
  }
  SealedHead head;
  head.hash = std::string(values[2]);
  // The first line must match whole, so nothing may be left of it after its key; text after the
  // fourth line is refused too.
  if (!text.empty() || !values[0].empty() || !ParseCount(values[1], &head.seals) ||
      !ParseCount(values[3], &head.sealed_ms) || head.seals == 0 || !IsHash(head.hash)) {
    return std::nullopt;
  }
  return head;
}

std::string HeadFilePath(const std::string& archive_path) { return archive_path + ".head"; }

void KeepHeadCopyIn(HeadCopy copy) { SettingsCopy() = std::move(copy); }

std::optional<SealedHead> KeptHead(const std::string& archive_path) {
  std::optional<SealedHead> kept = ReadHeadFile(archive_path);
  if (SettingsCopy().read) {
    const std::optional<SealedHead> copy = HeadOfText(SettingsCopy().read(archive_path));
    // With 7 seals in the file and 9 in the settings the copy wins; at equal counts the file's
    // head stays.
    if (copy && (!kept || copy->seals > kept->seals)) kept = copy;
  }
  return kept;
}

void MoveHeadAside(const std::string& archive_path, const std::string& aside) {
  std::error_code ignored;
  fs::rename(PathOfUtf8(HeadFilePath(archive_path)), PathOfUtf8(HeadFilePath(aside)), ignored);
  // The settings are overwritten as well: KeptHead looks in both places, and an old head left here
  // would be held against the new archive.
  if (SettingsCopy().write) SettingsCopy().write(archive_path, "");
}

void KeepHead(const std::string& archive_path, const SealedHead& head) {
  const std::string text = HeadText(head);
  WriteHeadFile(archive_path, text);
  if (SettingsCopy().write) SettingsCopy().write(archive_path, text);
}

}  // namespace pqv::archive
