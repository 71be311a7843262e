/*
 * Reads a bag's payload into memory, checks that the bag agrees with itself and only then hands
 * its transfers to the store. Bag::Check stops at the first step that fails; its payload manifest
 * step fills the map of file contents that later steps and TransfersOf work from. TransfersOf
 * pairs each facts file with the files of the same stem and checks the facts against the bytes.
 * ImportBag begins to write when both have passed, so one bad file keeps every transfer of the bag
 * out.
 */
#include "archive/bag_reader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "archive/bag_format.h"
#include "archive/sha256.h"
#include "archive/stored_facts.h"
#include "core/language_text.h"
#include "core/utf8_path.h"

namespace pqv::archive {
namespace {

namespace fs = std::filesystem;

// No file of a bag of transfers is near this, nor a whole bag near the
// second; a larger one is refused, not read (a bag is read whole, in memory).
constexpr std::uintmax_t kMostFileBytes = 256u << 20;
constexpr std::uintmax_t kMostBagBytes = std::uintmax_t{1} << 30;

using Files = std::map<std::string, std::string>;  // path in the bag, bytes

constexpr Text kNotARegularFile{"not a regular file.", "不是普通文件。"};

// Payload is empty until Check has run and is to be used only when Check returned true. Call Check
// once for each Bag, as payload_ and read_ are not reset.
class Bag {
 public:
  explicit Bag(fs::path dir) : dir_(std::move(dir)) {}

  bool Check(std::string* error) {
    // The order matters: ReadManifest fills payload_, which CheckNothingUnlisted compares with the
    // folder and CheckOxum with bag-info.txt. The && ends the check at the first refusal, so
    // *error tells of that one.
    return CheckDeclaration(error) && CheckNoFetch(error) && ReadManifest(kBagManifest, true, &payload_, error) &&
           CheckNothingUnlisted(error) && CheckTagManifest(error) && CheckOxum(error);
  }
  const Files& Payload() const { return payload_; }
  std::string Name() const { return Utf8OfPath(dir_.filename()); }

 private:
  std::string Shown(const std::string& name) const { return Utf8OfPath(dir_ / PathOfUtf8(name)); }
  // Returns false so that a check can set the error and leave in one statement.
  bool Refuse(const std::string& name, const std::string& why, std::string* error) const {
    *error = Speak({"bag refused: %1: %2", "数据包被拒绝: %1: %2"}, {Shown(name), why});
    return false;
  }

  bool Read(const std::string& name, std::string* bytes, std::string* error) const {
    const fs::path path = dir_ / PathOfUtf8(name);
    std::error_code failed;
    // symlink_status looks at the link itself, so a link in place of a file is refused wherever it
    // points.
    const fs::file_status status = fs::symlink_status(path, failed);
    if (status.type() == fs::file_type::not_found) return Refuse(name, Speak({"it is not there.", "不存在。"}), error);
    if (status.type() != fs::file_type::regular) return Refuse(name, Speak(kNotARegularFile), error);
    // When the size cannot be had, file_size returns the largest uintmax_t, so that case is
    // refused here too.
    if (fs::file_size(path, failed) > kMostFileBytes) return Refuse(name, Speak({"too large.", "太大。"}), error);
    std::ifstream in(path, std::ios::binary);
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that did not open has failbit set but not eofbit, which is what this catches.
    if (!in && !in.eof()) return Refuse(name, Speak({"it cannot be read.", "无法读取。"}), error);
    return true;
  }

  bool CheckDeclaration(std::string* error) {
    std::string text;
    if (!Read(kBagDeclaration, &text, error)) return false;
    const std::optional<TagLines> lines = TagLinesOf(text);
    // Both lines must be there, in this order, and nothing after them.
    if (!lines || lines->size() != 2 || (*lines)[0].first != "BagIt-Version" ||
        (*lines)[1].first != "Tag-File-Character-Encoding") {
      return Refuse(kBagDeclaration, Speak({"not a BagIt declaration.", "不是 BagIt 的声明。"}), error);
    }
    const std::string& version = (*lines)[0].second;
    std::string encoding = (*lines)[1].second;
    for (char& c : encoding) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (version != "1.0" && version != "0.97") return Refuse(kBagDeclaration, Speak({"BagIt version %1 is unknown.", "BagIt 版本 %1 未知。"}, {version}), error);
    if (encoding != "UTF-8") return Refuse(kBagDeclaration, Speak({"its tag files are not UTF-8.", "标签文件的编码不是 UTF-8。"}), error);
    return true;
  }

  bool CheckNoFetch(std::string* error) const {
    std::error_code failed;
    // The presence of the file is enough to refuse the bag, even if it is empty.
    if (fs::exists(dir_ / "fetch.txt", failed)) return Refuse("fetch.txt", Speak({"files to fetch from elsewhere are not fetched.", "要从别处取的文件不会被取。"}), error);
    return true;
  }

  // A path a manifest may name: inside the bag, below data/ for the payload.
  static bool Allowed(const std::string& path, bool payload) {
    // Backslash and colon are refused on every platform, as Windows would take them for a folder
    // separator or a drive.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos || path.find(':') != std::string::npos) {
      return false;
    }
    for (const auto& part : PathOfUtf8(path)) {
      // An empty part comes from a slash at the end: "data/" splits into "data" and "".
      if (part == ".." || part == "." || part.empty()) return false;
    }
    // Works both ways: the payload manifest may name only paths below data/, the tag manifest none
    // of them.
    return payload == (path.rfind("data/", 0) == 0);
  }

  // Every line "HASH  PATH"; each file read and its hash compared.
  bool ReadManifest(const std::string& name, bool payload, Files* files, std::string* error) {
    std::string text;
    if (!Read(name, &text, error)) return false;
    std::size_t number = 0;
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = text.find('\n', at);
      // The last line may lack its LF; at then ends up past the size, which ends the loop.
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      at = end + 1;
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::size_t gap = line.find_first_of(" \t");
      // Any run of spaces and tabs parts the hash from the path; spaces further on belong to the
      // path. A line without a gap leaves path_at at npos and is refused below, as is an empty
      // line.
      const std::size_t path_at = gap == std::string::npos ? gap : line.find_first_not_of(" \t", gap);
      std::string hash = line.substr(0, gap);
      // A manifest may write its hashes in capitals, while Sha256Hex gives lower case.
      for (char& c : hash) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (hash.size() != 64 || path_at == std::string::npos) {
        return Refuse(name, Speak({"line %1 is not \"HASH PATH\".", "第 %1 行不是 \"哈希 路径\"。"}, {std::to_string(number)}),
                      error);
      }
      // Decoded before Allowed sees it, so that the name judged is the name opened.
      const std::string path = PathOfManifest(line.substr(path_at));
      if (!Allowed(path, payload)) {
        return Refuse(name, Speak({"line %1 names a path it may not: %2", "第 %1 行的路径不允许: %2"},
                                  {std::to_string(number), path}),
                      error);
      }
      std::string bytes;
      if (!Read(path, &bytes, error)) return false;
      // read_ runs on over both manifests, and a file listed twice counts twice.
      if ((read_ += bytes.size()) > kMostBagBytes) return Refuse(path, Speak({"the bag is too large.", "数据包太大。"}), error);
      if (Sha256Hex(bytes) != hash) return Refuse(path, Speak({"does not match its SHA-256 in %1.", "与 %1 中的 SHA-256 不符。"}, {name}), error);
      (*files)[path] = std::move(bytes);
    }
    return true;
  }

  bool CheckNothingUnlisted(std::string* error) const {
    std::error_code failed;
    // A link named data is refused as well, since its own status is not that of a folder.
    if (!fs::is_directory(fs::symlink_status(dir_ / "data", failed))) return Refuse("data", Speak({"not a folder.", "不是文件夹。"}), error);
    // On an error increment sets failed and ends the walk; the test after the loop turns that into
    // a refusal, so a folder read in part does not pass. Links to folders are not entered but
    // refused below as not regular.
    for (fs::recursive_directory_iterator it(dir_ / "data", failed), end; !failed && it != end; it.increment(failed)) {
      std::string path = Utf8OfPath(it->path().lexically_relative(dir_));
      // Manifest paths are written with "/", whereas Windows gives "\", and the lookup in payload_
      // needs them equal.
      std::replace(path.begin(), path.end(), '\\', '/');
      const fs::file_status status = it->symlink_status(failed);
      // Manifests list files only, so a folder is passed over, even an empty one.
      if (fs::is_directory(status)) continue;
      if (!fs::is_regular_file(status)) return Refuse(path, Speak(kNotARegularFile), error);
      if (!payload_.count(path)) return Refuse(path, Speak({"not in %1.", "不在 %1 中。"}, {kBagManifest}), error);
    }
    if (failed) return Refuse("data", failed.message(), error);
    return true;
  }

  bool CheckTagManifest(std::string* error) {
    std::error_code failed;
    // The tag manifest is optional. When it is there, only the comparison of hashes counts and the
    // contents read are dropped.
    if (!fs::exists(dir_ / kBagTagManifest, failed)) return true;
    Files tags;
    return ReadManifest(kBagTagManifest, false, &tags, error);
  }

  bool CheckOxum(std::string* error) const {
    std::error_code failed;
    if (!fs::exists(dir_ / kBagInfo, failed)) return true;
    std::string text;
    if (!Read(kBagInfo, &text, error)) return false;
    const std::optional<TagLines> info = TagLinesOf(text);
    if (!info) return Refuse(kBagInfo, Speak({"not \"Label: value\" lines.", "不是 \"标签: 值\" 的行。"}), error);
    const std::optional<std::string> oxum = TagValue(*info, "Payload-Oxum");
    if (!oxum) return true;
    std::uintmax_t octets = 0;
    for (const auto& [path, bytes] : payload_) octets += bytes.size();
    // Payload-Oxum is the sum of bytes, a dot and the number of files: two files of 5 and 7 bytes
    // give "12.2". A bag without bag-info.txt or without this label passes.
    if (*oxum != std::to_string(octets) + "." + std::to_string(payload_.size())) {
      const std::string counted = std::to_string(octets) + "." + std::to_string(payload_.size());
      return Refuse(kBagInfo,
                    Speak({"Payload-Oxum %1 does not match the payload (%2).", "Payload-Oxum %1 与数据不符 (%2)。"},
                          {*oxum, counted}),
                    error);
    }
    return true;
  }

  fs::path dir_;
  Files payload_;
  std::uintmax_t read_ = 0;
};

struct Transfer {
  Entry entry;
  std::string bytes;
};

// path must end in ending; the caller checks that first, as the subtraction would wrap around for
// a shorter path.
std::string EndingRemoved(const std::string& path, const std::string& ending) {
  return path.substr(0, path.size() - ending.size());
}

// The bag's transfers, each checked against its facts.
bool TransfersOf(const Bag& bag, std::vector<Transfer>* transfers, std::string* error) {
  const std::string facts_ending = kFactsEnding;
  // The map goes by path, and the ids in the names are padded with zeros, so transfers come out in
  // id order up to 999999. Payload files without a facts file are not looked at, and a bag with no
  // facts files yields no transfers.
  for (const auto& [path, text] : bag.Payload()) {
    if (path.size() <= facts_ending.size() || path.compare(path.size() - facts_ending.size(), std::string::npos, facts_ending) != 0) {
      continue;
    }
    const std::string stem = EndingRemoved(path, facts_ending);
    auto refused = [&](const std::string& why) {
      *error = Speak({"bag refused: %1: %2", "数据包被拒绝: %1: %2"}, {path, why});
      return false;
    };
    std::optional<Entry> entry = EntryOfFacts(text);
    if (!entry) return refused(Speak({"not the facts of a transfer.", "不是一次传输的记录。"}));
    // A missing file reads as empty, which suits the three upload files. An empty .bytes file is
    // valid too, so its absence has to be tested apart, below.
    auto file = [&](const char* ending) {
      const auto found = bag.Payload().find(stem + ending);
      return found == bag.Payload().end() ? std::string() : found->second;
    };
    if (!bag.Payload().count(stem + kBytesEnding)) {
      return refused(Speak({"%1 is missing.", "缺少 %1。"}, {stem + kBytesEnding}));
    }
    Transfer transfer{std::move(*entry), file(kBytesEnding)};
    // The manifest shows only that each file is as listed; this shows that the facts belong to
    // these bytes.
    if (Sha256Hex(transfer.bytes) != transfer.entry.bytes_sha256 ||
        static_cast<std::int64_t>(transfer.bytes.size()) != transfer.entry.byte_count) {
      return refused(Speak({"does not match the bytes of %1.", "与 %1 的字节不符。"}, {stem + kBytesEnding}));
    }
    transfer.entry.facts.source_text = file(kUploadTextEnding);
    transfer.entry.facts.records = file(kRecordsEnding);
    transfer.entry.answers = file(kAnswersEnding);
    transfers->push_back(std::move(transfer));
  }
  return true;
}

}  // namespace

bool ImportBag(ArchiveStore& store, const std::string& dir, BagTaken* taken, std::string* error) {
  *taken = {};
  Bag bag(PathOfUtf8(dir));
  std::vector<Transfer> transfers;
  if (!bag.Check(error) || !TransfersOf(bag, &transfers, error)) return false;
  for (Transfer& transfer : transfers) {
    Entry& entry = transfer.entry;
    bool has = false;
    // The seal tells whether a transfer was taken in before. The id could not, since separate
    // archives use the same numbers.
    if (!store.HasOrigin(entry.chain_hash, &has, error)) return false;
    if (has) {
      ++taken->already;
      continue;
    }
    // Replaces an Origin read from the facts file, so that the entry names the bag it came in by,
    // with the id and seal it had there.
    entry.facts.origin = StoredFact(kFactOrigin, {bag.Name(), std::to_string(entry.id), entry.chain_hash});
    // Import gives 0 when it fails; taken then counts the transfers handled before this one.
    if (store.Import(entry, transfer.bytes, error) == 0) return false;
    ++taken->added;
  }
  return true;
}

}  // namespace pqv::archive
