// A bag of transfers, read by the test on its own against RFC 8493, taken
// into another archive exactly, twice, and refused when it does not validate.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>

#include "archive/archive_store.h"
#include "archive/bag_reader.h"
#include "archive/bag_writer.h"
#include "archive/sha256.h"
#include "core/testing/temp_folder.h"

namespace pqv::archive {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// A failed open is recorded here but does not stop the test, so callers must check the pointer
// before they use it.
std::unique_ptr<ArchiveStore> OpenAt(const std::string& path) {
  std::string moved_to, error;
  auto store = ArchiveStore::Open(path, &moved_to, &error);
  EXPECT_TRUE(store) << error;
  return store;
}

// Three transfers: a download of odd bytes with a note, an upload with its
// text, records and answers, and a download a full disk kept short.
void KeepTransfers(ArchiveStore& store) {
  // Expects an empty archive: the tests count on the ids 1, 2 and 3 in this order, and the
  // spoiling cases name their files by them.
  std::string error;
  TransferFacts download;
  download.kind = kKindDownload;
  download.started_ms = 1767225600123;
  download.mode = 3;
  download.port = "COM1";
  download.device = "/dev/ttyUSB0";
  download.settings = "9600 8N1, 无协议";
  std::int64_t id = store.Begin(download, &error);
  // The explicit length carries the bytes past the NUL between A and B, where a plain C string
  // would end. The 24 bytes take in the literal's own closing NUL. The lone CR, the doubled LF and
  // the bytes that are not UTF-8 would show any conversion of text on the way.
  ASSERT_TRUE(store.Close(id, kResultCompleted, 1767225601000, "", &error,
                          std::string("PT1,\x02\x03,1\r\n\nA\0B\r\xb5\xe3\xff tail", 24)))
      << error;
  // The note has what the facts file must escape: LF goes out as "%0A", "%41" as "%2541" and ESC
  // as "%1B". Without the escape of "%" the note would come back with an "A".
  ASSERT_TRUE(store.SetNote(id, "大桥 2号墩\n%41\x1b", &error));

  // Starts from the download's facts, so the time, port, device and settings are the same in both.
  TransferFacts upload = download;
  upload.kind = kKindUpload;
  upload.upload_kind = "tqx250";
  upload.mode = 2;
  upload.source_text = "P1,KZ,1,2,3\r\n";
  upload.records = std::string("\x02P1 KZ\x03", 7);
  id = store.Begin(upload, &error);
  ASSERT_TRUE(store.Close(id, kResultCompleted, 1767225602000, "\x06\x06", &error, "P1 KZ\r\n")) << error;

  id = store.Begin(download, &error);
  // Six bytes are kept while Close is told 600 were received, so the two counts differ and a
  // mix-up of them would show after the import.
  ASSERT_TRUE(store.AppendBytes(id, "HELD\r\n", &error));
  ASSERT_TRUE(store.Close(id, kResultCompleted, 1767225603000, "", &error, {}, "", 600)) << error;
}

// A file that is missing reads as empty, so it shows up as a failed comparison in the caller.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(text.substr(at, end - at));
  }
  // After the loop, at stands just past the last LF. A rest without an LF would not be in lines,
  // so it is reported here.
  EXPECT_EQ(at, text.size()) << "every line ends in LF";
  return lines;
}

// The test's own reading of a bag by RFC 8493: the declaration, a complete
// and correct payload manifest, the tag manifest, Payload-Oxum.
void ExpectValidBag(const fs::path& bag) {
  EXPECT_EQ(Read(bag / "bagit.txt"), "BagIt-Version: 1.0\nTag-File-Character-Encoding: UTF-8\n");
  // Stricter than the reader, which also takes capitals and tabs: the writer must give lower-case
  // hashes and spaces.
  const std::regex manifest_line("([0-9a-f]{64}) +(.+)");
  std::map<std::string, std::string> payload;
  for (const std::string& line : Lines(Read(bag / "manifest-sha256.txt"))) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, manifest_line)) << line;
    const std::string path = match[2];
    EXPECT_EQ(path.rfind("data/", 0), 0u) << path;
    EXPECT_EQ(Sha256Hex(Read(bag / path)), match[1].str()) << path;
    payload[path] = match[1];
  }
  std::uintmax_t octets = 0;
  std::size_t files = 0;
  for (const auto& file : fs::recursive_directory_iterator(bag / "data")) {
    if (!file.is_regular_file()) continue;
    const std::string path = file.path().lexically_relative(bag).generic_string();
    EXPECT_TRUE(payload.count(path)) << path << " is not in the manifest";
    octets += file.file_size();
    ++files;
  }
  // Every file found was looked up in the manifest above, so equal counts mean that the folder and
  // the manifest name the same files.
  EXPECT_EQ(files, payload.size());

  std::set<std::string> tagged;
  for (const std::string& line : Lines(Read(bag / "tagmanifest-sha256.txt"))) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, manifest_line)) << line;
    EXPECT_EQ(Sha256Hex(Read(bag / match[2].str())), match[1].str()) << match[2];
    tagged.insert(match[2]);
  }
  // Compared as a whole set, so a tag file left out of the tag manifest fails as much as one too
  // many.
  EXPECT_EQ(tagged, (std::set<std::string>{"bagit.txt", "bag-info.txt", "manifest-sha256.txt"}));

  std::map<std::string, std::string> info;
  const std::regex info_line("([^:\\s][^:]*): (.*)");
  for (const std::string& line : Lines(Read(bag / "bag-info.txt"))) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, info_line)) << line;
    info[match[1]] = match[2];
  }
  // The sums come from the files on disk, not from the manifest, so this is a count independent of
  // the writer's.
  EXPECT_EQ(info["Payload-Oxum"], std::to_string(octets) + "." + std::to_string(files));
  EXPECT_TRUE(std::regex_match(info["Bagging-Date"], std::regex("\\d{4}-\\d{2}-\\d{2}"))) << info["Bagging-Date"];
  EXPECT_EQ(info["Bag-Software-Agent"], "pqv120 test");
  // The 3 matches the three transfers the field archive holds.
  EXPECT_TRUE(std::regex_match(info["PQV120-Archive-Head"], std::regex("3 [0-9a-f]{64}"))) << info["PQV120-Archive-Head"];

  std::set<std::string> top;
  for (const auto& file : fs::directory_iterator(bag)) top.insert(file.path().filename().string());
  // Any further file or folder at the top of the bag, such as a leftover of the writing, fails
  // here.
  EXPECT_EQ(top, (std::set<std::string>{"bagit.txt", "bag-info.txt", "manifest-sha256.txt", "tagmanifest-sha256.txt",
                                        "data"}));
}

// The field computer's archive of three transfers, and their bag in dir/bag.
std::unique_ptr<ArchiveStore> FieldBag(const TempFolder& dir) {
  // The store is handed back so that a test can compare the originals with what came in. It lies
  // inside dir, which has to outlive it.
  auto from = OpenAt(dir / "field/archive.sqlite");
  if (!from) return nullptr;
  KeepTransfers(*from);
  BagWritten written;
  std::string error;
  EXPECT_TRUE(WriteBag(*from, {1, 2, 3}, dir / "bag", "pqv120 test", &written, &error)) << error;
  EXPECT_EQ(written.transfers, 3);
  return from;
}

// Takes one bag into a second archive, compares every entry field by field, then takes the same
// bag again, which must add nothing.
TEST(Bag, IsValidByTheRfcAndComesInExactlyOnce) {
  TempFolder dir;
  auto from = FieldBag(dir);
  ASSERT_TRUE(from);
  std::string error;
  ExpectValidBag(dir / "bag");
  for (const auto& file : fs::directory_iterator(dir.Path())) {
    EXPECT_EQ(file.path().filename().string().find(".tmp-"), std::string::npos) << "nothing is left beside it";
  }

  auto office = OpenAt(dir / "office/archive.sqlite");
  ASSERT_TRUE(office);
  BagTaken taken;
  ASSERT_TRUE(ImportBag(*office, dir / "bag", &taken, &error)) << error;
  EXPECT_EQ(taken.added, 3);
  // The new archive was empty and the reader goes through the facts files in id order, so each
  // transfer gets the number it had and can be compared under the same id.
  for (std::int64_t id = 1; id <= 3; ++id) {
    SCOPED_TRACE(id);
    const std::optional<Entry> was = from->Get(id, &error);
    const std::optional<Entry> is = office->Get(id, &error);
    ASSERT_TRUE(was && is) << error;
    std::string was_bytes, is_bytes;
    ASSERT_TRUE(from->Bytes(id, &was_bytes, &error) && office->Bytes(id, &is_bytes, &error));
    EXPECT_EQ(is_bytes, was_bytes);
    EXPECT_EQ(is->facts.kind, was->facts.kind);
    EXPECT_EQ(is->facts.upload_kind, was->facts.upload_kind);
    EXPECT_EQ(is->facts.started_ms, was->facts.started_ms);
    // Times are compared in milliseconds, so the local time text in the facts file plays no part.
    EXPECT_EQ(is->ended_ms, was->ended_ms);
    EXPECT_EQ(is->facts.mode, was->facts.mode);
    EXPECT_EQ(is->facts.port, was->facts.port);
    EXPECT_EQ(is->facts.device, was->facts.device);
    EXPECT_EQ(is->facts.settings, was->facts.settings);
    EXPECT_EQ(is->facts.source_text, was->facts.source_text);
    EXPECT_EQ(is->facts.records, was->facts.records);
    EXPECT_EQ(is->answers, was->answers);
    EXPECT_EQ(is->result, was->result);
    EXPECT_EQ(is->received, was->received);
    EXPECT_EQ(is->note, was->note);
    // In the words every version has stored.
    EXPECT_EQ(is->facts.origin, "数据包 bag, 原编号 " + std::to_string(was->id) + ", 封存 " + was->chain_hash);
  }
  // The imported entries must also fit the second archive's own chain.
  EXPECT_EQ(office->Verify().state, VerifyReport::State::kSound);

  ASSERT_TRUE(ImportBag(*office, dir / "bag", &taken, &error)) << error;
  EXPECT_EQ(taken.added, 0);
  // All three are known by their seals, so they are counted as already there and the number of
  // entries stays at 3.
  EXPECT_EQ(taken.already, 3);
  EXPECT_EQ(office->Count(), 3);
}

TEST(Bag, NeverReplacesWhatIsThere) {
  TempFolder dir;
  auto store = OpenAt(dir / "archive.sqlite");
  ASSERT_TRUE(store);
  KeepTransfers(*store);
  // The target folder exists and holds a file of the user's, so WriteBag has to fail and leave
  // that file alone.
  dir.Write("bag/mine.txt", "mine");
  BagWritten written;
  std::string error;
  EXPECT_FALSE(WriteBag(*store, {1}, dir / "bag", "pqv120 test", &written, &error));
  EXPECT_NE(error.find("bag"), std::string::npos) << error;
  EXPECT_EQ(dir.Read("bag/mine.txt"), "mine");
  // Here the folder that would hold the bag does not exist, so this write fails too; the loop
  // below covers leftovers of both attempts.
  EXPECT_FALSE(WriteBag(*store, {1}, dir / "missing/bag", "pqv120 test", &written, &error));
  for (const auto& file : fs::directory_iterator(dir.Path())) {
    EXPECT_EQ(file.path().filename().string().find(".tmp-"), std::string::npos) << "no folder is left beside it";
  }
}

// Each case spoils a good bag in one way. The import must fail, the error must name the file at
// fault, and the archive must stay empty.
TEST(Bag, OneThatDoesNotValidateIsRefusedNamingTheFileAndNothingIsTaken) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& bag)> spoil;
    // A piece of text the error must contain: the file that the refusal names, which is not always
    // the one that was changed.
    const char* names;
  };
  const Case cases[] = {
      {"a byte changed", [](const fs::path& bag) { std::ofstream(bag / "data/transfer-000002.bytes") << "P1 KY\r\n"; },
       "data/transfer-000002.bytes"},
      {"a file added", [](const fs::path& bag) { std::ofstream(bag / "data/extra.txt") << "x"; }, "data/extra.txt"},
      {"a file removed", [](const fs::path& bag) { fs::remove(bag / "data/transfer-000001.bytes"); },
       "data/transfer-000001.bytes"},
      {"no declaration", [](const fs::path& bag) { fs::remove(bag / "bagit.txt"); }, "bagit.txt"},
      {"a path out of the bag",
       [](const fs::path& bag) {
         // The 64 zeros pass as a hash, so the line is well formed and it is the path that gets it
         // refused. The error names the manifest, since the file itself is never opened.
         std::ofstream(bag / "manifest-sha256.txt", std::ios::app) << std::string(64, '0') << "  data/../../x\n";
       },
       "manifest-sha256.txt"},
      {"facts that do not match their bytes",
       [](const fs::path& bag) {
         // Consistent with the manifest, so only the facts can tell.
         std::ofstream(bag / "data/transfer-000001.bytes", std::ios::trunc) << "OTHER";
         std::string manifest = Read(bag / "manifest-sha256.txt");
         const std::size_t at = manifest.find("  data/transfer-000001.bytes");
         // A manifest line is the hash, two spaces and the path. at is where the spaces begin, so
         // the 64 characters before it are the hash to replace.
         manifest.replace(at - 64, 64, Sha256Hex("OTHER"));
         std::ofstream(bag / "manifest-sha256.txt", std::ios::trunc) << manifest;
         // The new bytes change the payload's size, so the old Payload-Oxum would refuse the bag
         // before its facts are read. This bag-info.txt leaves it out.
         std::ofstream(bag / "bag-info.txt", std::ios::trunc) << "Bagging-Date: 2027-01-01\n";
         // The tag manifest still has the hashes of the old manifest and bag-info.txt; without it
         // the check gets as far as the facts.
         fs::remove(bag / "tagmanifest-sha256.txt");
       },
       "data/transfer-000001.facts.txt"},
      {"a wrong Payload-Oxum",
       [](const fs::path& bag) {
         std::ofstream(bag / "bag-info.txt", std::ios::trunc) << "Payload-Oxum: 1.1\n";
         // Removed because its hash of bag-info.txt would fail first, and the error would then not
         // come from the Payload-Oxum check.
         fs::remove(bag / "tagmanifest-sha256.txt");
       },
       "bag-info.txt"},
      {"a tag file changed", [](const fs::path& bag) { std::ofstream(bag / "bag-info.txt", std::ios::app) << "X: y\n"; },
       "bag-info.txt"},
      {"files to fetch", [](const fs::path& bag) { std::ofstream(bag / "fetch.txt") << "http://x 1 data/y\n"; },
       "fetch.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder for each case, so that no damage carries over to the next.
    TempFolder dir;
    // The field store is closed again at once; only the bag on disk is needed from here.
    ASSERT_TRUE(FieldBag(dir));
    std::string error;
    c.spoil(dir / "bag");
    auto office = OpenAt(dir / "office/archive.sqlite");
    ASSERT_TRUE(office);
    BagTaken taken;
    EXPECT_FALSE(ImportBag(*office, dir / "bag", &taken, &error));
    EXPECT_NE(error.find(c.names), std::string::npos) << error;
    // Most cases spoil one file among good transfers, so 0 shows that the good ones were not taken
    // either.
    EXPECT_EQ(office->Count(), 0);
  }
}

}  // namespace
}  // namespace pqv::archive
