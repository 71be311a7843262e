#include "archive/bag_reader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "archive/bag_format.h"
#include "archive/sha256.h"
#include "core/utf8_path.h"

namespace pqv::archive {
namespace {

namespace fs = std::filesystem;

// No file of a bag of transfers is near this; a larger one is refused, not read.
constexpr std::uintmax_t kMostFileBytes = 256u << 20;

using Files = std::map<std::string, std::string>;  // path in the bag, bytes

class Bag {
 public:
  explicit Bag(fs::path dir) : dir_(std::move(dir)) {}

  bool Check(std::string* error) {
    return CheckDeclaration(error) && CheckNoFetch(error) && ReadManifest(kBagManifest, true, &payload_, error) &&
           CheckNothingUnlisted(error) && CheckTagManifest(error) && CheckOxum(error);
  }
  const Files& Payload() const { return payload_; }
  std::string Name() const { return Utf8OfPath(dir_.filename()); }

 private:
  std::string Shown(const std::string& name) const { return Utf8OfPath(dir_ / PathOfUtf8(name)); }
  bool Refuse(const std::string& name, const std::string& why, std::string* error) const {
    *error = "数据包被拒绝: " + Shown(name) + ": " + why;
    return false;
  }

  bool Read(const std::string& name, std::string* bytes, std::string* error) const {
    const fs::path path = dir_ / PathOfUtf8(name);
    std::error_code failed;
    const fs::file_status status = fs::symlink_status(path, failed);
    if (status.type() == fs::file_type::not_found) return Refuse(name, "不存在。", error);
    if (status.type() != fs::file_type::regular) return Refuse(name, "不是普通文件。", error);
    if (fs::file_size(path, failed) > kMostFileBytes) return Refuse(name, "太大。", error);
    std::ifstream in(path, std::ios::binary);
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) return Refuse(name, "无法读取。", error);
    return true;
  }

  bool CheckDeclaration(std::string* error) {
    std::string text;
    if (!Read(kBagDeclaration, &text, error)) return false;
    const std::optional<TagLines> lines = TagLinesOf(text);
    if (!lines || lines->size() != 2 || (*lines)[0].first != "BagIt-Version" ||
        (*lines)[1].first != "Tag-File-Character-Encoding") {
      return Refuse(kBagDeclaration, "不是 BagIt 的声明。", error);
    }
    const std::string& version = (*lines)[0].second;
    std::string encoding = (*lines)[1].second;
    for (char& c : encoding) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (version != "1.0" && version != "0.97") return Refuse(kBagDeclaration, "BagIt 版本 " + version + " 未知。", error);
    if (encoding != "UTF-8") return Refuse(kBagDeclaration, "标签文件的编码不是 UTF-8。", error);
    return true;
  }

  bool CheckNoFetch(std::string* error) const {
    std::error_code failed;
    if (fs::exists(dir_ / "fetch.txt", failed)) return Refuse("fetch.txt", "要从网上取的文件不会被取。", error);
    return true;
  }

  // A path a manifest may name: inside the bag, below data/ for the payload.
  static bool Allowed(const std::string& path, bool payload) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos || path.find(':') != std::string::npos) {
      return false;
    }
    for (const auto& part : PathOfUtf8(path)) {
      if (part == ".." || part == "." || part.empty()) return false;
    }
    return payload == (path.rfind("data/", 0) == 0);
  }

  // Every line "HASH  PATH"; each file read and its hash compared.
  bool ReadManifest(const std::string& name, bool payload, Files* files, std::string* error) {
    std::string text;
    if (!Read(name, &text, error)) return false;
    std::size_t number = 0;
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      at = end + 1;
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::size_t gap = line.find_first_of(" \t");
      const std::size_t path_at = gap == std::string::npos ? gap : line.find_first_not_of(" \t", gap);
      std::string hash = line.substr(0, gap);
      for (char& c : hash) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (hash.size() != 64 || path_at == std::string::npos) {
        return Refuse(name, "第 " + std::to_string(number) + " 行不是 \"哈希 路径\"。", error);
      }
      const std::string path = PathOfManifest(line.substr(path_at));
      if (!Allowed(path, payload)) return Refuse(name, "第 " + std::to_string(number) + " 行的路径不允许: " + path, error);
      std::string bytes;
      if (!Read(path, &bytes, error)) return false;
      if (Sha256Hex(bytes) != hash) return Refuse(path, "与 " + name + " 中的 SHA-256 不符。", error);
      (*files)[path] = std::move(bytes);
    }
    return true;
  }

  bool CheckNothingUnlisted(std::string* error) const {
    std::error_code failed;
    if (!fs::is_directory(fs::symlink_status(dir_ / "data", failed))) return Refuse("data", "不是文件夹。", error);
    for (fs::recursive_directory_iterator it(dir_ / "data", failed), end; !failed && it != end; it.increment(failed)) {
      std::string path = Utf8OfPath(it->path().lexically_relative(dir_));
      std::replace(path.begin(), path.end(), '\\', '/');
      const fs::file_status status = it->symlink_status(failed);
      if (fs::is_directory(status)) continue;
      if (!fs::is_regular_file(status)) return Refuse(path, "不是普通文件。", error);
      if (!payload_.count(path)) return Refuse(path, "不在 " + std::string(kBagManifest) + " 中。", error);
    }
    if (failed) return Refuse("data", failed.message(), error);
    return true;
  }

  bool CheckTagManifest(std::string* error) {
    std::error_code failed;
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
    if (!info) return Refuse(kBagInfo, "不是 \"标签: 值\" 的行。", error);
    const std::optional<std::string> oxum = TagValue(*info, "Payload-Oxum");
    if (!oxum) return true;
    std::uintmax_t octets = 0;
    for (const auto& [path, bytes] : payload_) octets += bytes.size();
    if (*oxum != std::to_string(octets) + "." + std::to_string(payload_.size())) {
      return Refuse(kBagInfo, "Payload-Oxum " + *oxum + " 与数据不符 (" + std::to_string(octets) + "." +
                                  std::to_string(payload_.size()) + ")。",
                    error);
    }
    return true;
  }

  fs::path dir_;
  Files payload_;
};

struct Transfer {
  Entry entry;
  std::string bytes;
};

std::string EndingRemoved(const std::string& path, const std::string& ending) {
  return path.substr(0, path.size() - ending.size());
}

// The bag's transfers, each checked against its facts.
bool TransfersOf(const Bag& bag, std::vector<Transfer>* transfers, std::string* error) {
  const std::string facts_ending = kFactsEnding;
  for (const auto& [path, text] : bag.Payload()) {
    if (path.size() <= facts_ending.size() || path.compare(path.size() - facts_ending.size(), std::string::npos, facts_ending) != 0) {
      continue;
    }
    const std::string stem = EndingRemoved(path, facts_ending);
    const std::string refused = "数据包被拒绝: " + path + ": ";
    std::optional<Entry> entry = EntryOfFacts(text);
    if (!entry) {
      *error = refused + "不是一次传输的记录。";
      return false;
    }
    auto file = [&](const char* ending) {
      const auto found = bag.Payload().find(stem + ending);
      return found == bag.Payload().end() ? std::string() : found->second;
    };
    if (!bag.Payload().count(stem + kBytesEnding)) {
      *error = refused + "缺少 " + stem + kBytesEnding + "。";
      return false;
    }
    Transfer transfer{std::move(*entry), file(kBytesEnding)};
    if (Sha256Hex(transfer.bytes) != transfer.entry.bytes_sha256 ||
        static_cast<std::int64_t>(transfer.bytes.size()) != transfer.entry.byte_count) {
      *error = refused + "与 " + stem + kBytesEnding + " 的字节不符。";
      return false;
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
    if (!store.HasOrigin(entry.chain_hash, &has, error)) return false;
    if (has) {
      ++taken->already;
      continue;
    }
    entry.facts.origin = "数据包 " + bag.Name() + ", 原编号 " + std::to_string(entry.id) + ", 封存 " + entry.chain_hash;
    if (store.Import(entry, transfer.bytes, error) == 0) return false;
    ++taken->added;
  }
  return true;
}

}  // namespace pqv::archive
