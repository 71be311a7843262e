/*
 * Copies transfers out of the store into a scratch folder, hashing payload and tag files as they
 * are written, and renames the folder to the asked name as the last step. WriteBag checks the
 * target, has BagFolder collect the payload and its manifest lines, then writes the tag files,
 * whose contents depend on the finished payload. BagFolder owns the scratch folder until the
 * rename, so a return before that lets its destructor delete what was written.
 */
#include "archive/bag_writer.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>

#include "archive/archive_head.h"
#include "archive/bag_format.h"
#include "archive/sha256.h"
#include "core/language_text.h"
#include "core/utf8_path.h"

namespace pqv::archive {
namespace {

namespace fs = std::filesystem;

constexpr Text kAlreadyThere{"is there already; a bag is never written over it.", "已经存在, 数据包不会覆盖它。"};

std::string Today() {
  const std::time_t now = std::time(nullptr);
  // localtime hands back storage shared by the process, so callers of this function take turns
  // until the text is formatted.
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", std::localtime(&now));
  return text;
}

// The folder the bag is written into, and the manifests it gathers.
class BagFolder {
 public:
  explicit BagFolder(fs::path folder) : folder_(std::move(folder)) {}
  // Deletes the scratch folder unless folder_ was cleared, as Make does on failure and MoveTo on
  // success.
  ~BagFolder() {
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }

  bool Make(std::string* error) {
    std::error_code failed;
    // create_directories also returns false when data/ exists already, so a leftover folder of the
    // same name is refused; clearing folder_ keeps the destructor from deleting it.
    if (!fs::create_directories(folder_ / "data", failed)) {
      *error = Utf8OfPath(folder_) + ": " + failed.message();
      folder_.clear();
      return false;
    }
    return true;
  }
  // A payload file, in data/.
  bool Payload(const std::string& name, std::string_view bytes, std::string* error) {
    if (!Write(name, bytes, error)) return false;
    manifest_ += Sha256Hex(bytes) + "  " + ManifestPath(name) + "\n";
    octets_ += bytes.size();
    ++streams_;
    return true;
  }
  bool Tag(const std::string& name, std::string_view bytes, std::string* error) {
    if (!Write(name, bytes, error)) return false;
    tag_manifest_ += Sha256Hex(bytes) + "  " + ManifestPath(name) + "\n";
    return true;
  }
  // The tag manifest, which lists every tag file but itself.
  bool Finish(std::string* error) { return Write(kBagTagManifest, tag_manifest_, error); }
  // Bytes, a dot, then the number of payload files: two files of 100 and 20 bytes give "120.2".
  std::string PayloadOxum() const { return std::to_string(octets_) + "." + std::to_string(streams_); }
  const std::string& Manifest() const { return manifest_; }
  // Into its place: a rename that refuses a name already taken.
  bool MoveTo(const fs::path& dir, std::string* error) {
    std::error_code failed;
    // symlink_status does not follow links, so even a dangling link counts as taken. The test
    // comes first because a POSIX rename would replace an empty folder without complaint.
    if (fs::exists(fs::symlink_status(dir, failed))) {
      *error = Utf8OfPath(dir) + ": " + Speak(kAlreadyThere);
      return false;
    }
    fs::rename(folder_, dir, failed);
    if (failed) {
      *error = Utf8OfPath(dir) + ": " + failed.message();
      return false;
    }
    folder_.clear();
    return true;
  }

 private:
  bool Write(const std::string& name, std::string_view bytes, std::string* error) {
    std::ofstream out(folder_ / PathOfUtf8(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the stream, so a write that fails only then still shows in the test below.
    out.close();
    if (!out) *error = Utf8OfPath(folder_ / PathOfUtf8(name)) + ": " + Speak({"cannot be written", "无法写入"});
    return static_cast<bool>(out);
  }

  fs::path folder_;
  std::string manifest_, tag_manifest_;
  std::uint64_t octets_ = 0;
  std::uint64_t streams_ = 0;
};

}  // namespace

bool WriteBag(ArchiveStore& store, const std::vector<std::int64_t>& ids, const std::string& dir,
              const std::string& software, BagWritten* written, std::string* error) {
  *written = {};
  const fs::path target = PathOfUtf8(dir);
  std::error_code failed;
  // A path ending in a separator, such as "bags/", has an empty filename and is refused.
  if (target.filename().empty() || fs::exists(fs::symlink_status(target, failed))) {
    *error = dir + ": " +
             (target.filename().empty() ? Speak({"names no folder for the bag.", "没有数据包的名字。"}) : Speak(kAlreadyThere));
    return false;
  }
  const fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  if (!fs::is_directory(parent, failed)) {
    *error = dir + ": " + Speak({"the folder to write it in is not there.", "找不到要保存到的文件夹。"});
    return false;
  }
  fs::path beside = target;
  // This extends the last name instead of adding a component: "out/bag" becomes "out/bag.tmp-" and
  // a number, so the final rename stays within one folder.
  beside += ".tmp-" + std::to_string(std::random_device()());
  BagFolder bag(beside);
  if (!bag.Make(error)) return false;

  for (std::int64_t id : ids) {
    std::optional<Entry> entry = store.Get(id, error);
    if (!entry) return false;
    // An open entry is counted and skipped; it does not fail the bag.
    if (entry->Open()) {
      ++written->left_open;
      continue;
    }
    std::string bytes;
    if (!store.Bytes(id, &bytes, error)) return false;
    const std::string stem = TransferStem(id);
    if (!bag.Payload(stem + kBytesEnding, bytes, error) || !bag.Payload(stem + kFactsEnding, FactsText(*entry), error)) {
      return false;
    }
    if (entry->facts.kind == kKindUpload &&
        (!bag.Payload(stem + kUploadTextEnding, entry->facts.source_text, error) ||
         !bag.Payload(stem + kRecordsEnding, entry->facts.records, error) ||
         !bag.Payload(stem + kAnswersEnding, entry->answers, error))) {
      return false;
    }
    ++written->transfers;
  }

  // An unsound archive does not stop the bag; the outcome is only recorded in the info file.
  const VerifyReport report = store.Verify();
  std::string head = "none";
  if (const std::optional<SealedHead> kept = KeptHead(store.Path())) {
    head = std::to_string(kept->seals) + " " + kept->hash;
  }
  const TagLines info = {
      {"Bag-Software-Agent", software},
      {"Bagging-Date", Today()},
      {"Payload-Oxum", bag.PayloadOxum()},
      {"External-Description", "Transfers of a PQV120 archive, each with its facts and seal"},
      {"PQV120-Transfers", std::to_string(written->transfers)},
      {"PQV120-Archive-Head", head},
      {"PQV120-Archive-Checked", std::to_string(report.checked) + " sealed entries, " +
                                     (report.state == VerifyReport::State::kSound ? "sound" : "NOT sound")},
  };
  const std::string manifest = bag.Manifest();
  // The order matters: each Tag call adds its file's hash to the tag manifest, so Finish must
  // follow them, and MoveTo comes last so that the target name never shows a partial bag. The
  // first failure ends the chain.
  return bag.Tag(kBagDeclaration, "BagIt-Version: 1.0\nTag-File-Character-Encoding: UTF-8\n", error) &&
         bag.Tag(kBagInfo, TagText(info), error) && bag.Tag(kBagManifest, manifest, error) && bag.Finish(error) &&
         bag.MoveTo(target, error);
}

}  // namespace pqv::archive
