// Without a Chinese locale everything pqv120-cli says is English, the
// reasons and warnings of the rooms below it included; Chinese stands only
// where it quotes the data or the instrument's own words. With a Chinese
// locale it speaks Chinese.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/archive_entry.h"
#include "convert/conversion_messages.h"
#include "core/testing/child_process.h"
#include "core/testing/temp_folder.h"
#include "core/utf8_text.h"
#include "kinds/data_kinds.h"
#include "serial/comm_port_setup.h"
#include "serial/receive_thread.h"
#include "transform/testing/transform_files.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;

// The instrument's and the window's own messages, the same in every language.
const std::vector<std::string> kOwnWords = {
    kConversionFailed,     kWrongFileFormat,        kNoticeReceiveTimeout,
    kNoticeLineFailed,     kNoticeCannotOpenPort,   kNoticeCannotCreateBuffers,
    kNoticeCannotSetLine,  kPromptInstrumentFirst,  kPromptComputerFirst,
    archive::kResultCompleted,
};

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// The runs of CJK characters in UTF-8 text, each as UTF-8.
std::vector<std::string> CjkRuns(const std::string& utf8) {
  std::vector<std::string> runs;
  std::string run;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? byte : byte & (0x7F >> length);
    for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
      point = (point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    if (IsCjk(point)) {
      run += utf8.substr(i, length);
    } else if (!run.empty()) {
      runs.push_back(std::move(run));
      run.clear();
    }
    i += length;
  }
  if (!run.empty()) runs.push_back(run);
  return runs;
}

struct CliRun {
  std::vector<std::string> args;
  std::vector<std::string> inputs;  // files whose text the output may quote
  bool data_out = false;            // standard output is data (code page 936), not words
};

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The run's words: standard error, and standard output unless it is data.
std::string Words(const CliRun& run, const std::vector<std::string>& locale, const std::string& data_home) {
  std::vector<std::string> env = locale;
  env.push_back("XDG_DATA_HOME=" + data_home);
  test::ChildProcess cli(PQV120_CLI, run.args, env);
  cli.Finish(20s);
  return cli.Err() + (run.data_out ? "" : cli.Out());
}

// The CJK runs of words that neither the data nor the instrument's words hold.
std::vector<std::string> Unquoted(const std::string& words, const CliRun& run) {
  std::vector<std::string> quotable = kOwnWords;
  for (const std::string& input : run.inputs) {
    std::string bytes = ReadBytes(input);
    quotable.push_back(IsUtf8(bytes) ? bytes : Cp936ToUtf8(bytes));
  }
  std::vector<std::string> unquoted;
  for (const std::string& cjk : CjkRuns(words)) {
    bool quoted = false;
    for (const std::string& text : quotable) quoted = quoted || text.find(cjk) != std::string::npos;
    if (!quoted) unquoted.push_back(cjk);
  }
  return unquoted;
}

// Three English words in a row, parted by single spaces: a sentence, not a
// list of names or fields.
bool HasEnglishWords(const std::string& text) {
  int words = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    while (i < text.size() && text[i] >= 'a' && text[i] <= 'z') ++i;
    const bool word = i - start >= 2 && i < text.size() && text[i] == ' ';
    words = word ? words + 1 : 0;
    if (words >= 3) return true;
    ++i;
  }
  return false;
}

class CliLocale : public ::testing::Test {
 protected:
  // The main commands over the examples and small fixtures, with their
  // refusals and warnings.
  std::vector<CliRun> Runs() {
    const std::string examples = PQV120_EXAMPLES;
    std::vector<CliRun> runs;
    for (const auto& entry : std::filesystem::directory_iterator(examples)) {
      runs.push_back({{"points", entry.path().string()}, {entry.path().string()}});
    }
    for (const DataKind& kind : DataKinds()) {
      const std::string example = examples + "/" + std::string(kind.example);
      const std::string other = examples + "/road-alignment.txt";
      if (!kind.convert) continue;
      runs.push_back({{"convert", std::string(kind.name), example}, {example}, true});
      runs.push_back({{"convert", std::string(kind.name), other}, {other}, true});
    }
    for (const UploadKind& kind : UploadKinds()) {
      const std::string example = examples + "/" + std::string(kind.example);
      runs.push_back({{"records", "--describe", std::string(kind.name), example}, {example}, false});
    }
    // A name with a control byte and an infinite height: the uploads refuse.
    dir_.Write("refused.txt", "\xb5\xbc\x02K1,C,1,2,3\r\nK2,C,1,2,inf\r\n");
    runs.push_back({{"records", "tqx250", dir_ / "refused.txt"}, {dir_ / "refused.txt"}, true});
    runs.push_back({{"upload", "pqv900", dir_ / "refused.txt", "--yes"}, {dir_ / "refused.txt"}});
    runs.push_back({{"convert", "pcode", dir_ / "refused.txt"}, {dir_ / "refused.txt"}, true});
    // Points far from where the grid is meant to be used, then read back.
    const std::string site = examples + "/ortiq-coordinates.txt";
    runs.push_back({{"export", "geojson", site, "-o", dir_ / "site.geojson", "--crs", "EPSG:4547"}, {site}});
    runs.push_back({{"import", dir_ / "site.geojson"}, {site}, true});
    runs.push_back({{"import", "--crs", "EPSG:4547", dir_ / "site.geojson"}, {site}, true});
    runs.push_back({{"export", "dxf", site, "-o", dir_.Path()}, {site}});
    runs.push_back({{"export", "csv", site, "-o", dir_ / "x.csv", "--crs", "4547"}, {site}});
    // A table with a height that is no number and a line without a name.
    dir_.Write("table.csv", "name,code,east,north,height\n\xb5\xbc" "1,C,1,2,x\n,C,3,4,5\nP3,C,5,6,7\n");
    runs.push_back({{"import", dir_ / "table.csv"}, {dir_ / "table.csv"}, true});
    dir_.Write("title.txt", "\xb5\xe3\xc3\xfb,x\n1,2\n");
    runs.push_back({{"import", dir_ / "title.txt"}, {dir_ / "title.txt"}, true});
    runs.push_back({{"import", dir_ / "plan.pdf"}, {}, true});
    // A transformation fitted with a suspect point, shown, applied, and refused.
    dir_.Write("control.txt", test::SourceText());
    dir_.Write("job.txt", test::TargetText());
    const std::vector<std::string> control = {dir_ / "control.txt", dir_ / "job.txt"};
    runs.push_back({{"transform", "fit", control[0], control[1], "--height", "plane", "-o", dir_ / "params.txt"}, control});
    runs.push_back({{"transform", "show", dir_ / "params.txt"}, control});
    runs.push_back({{"transform", "apply", dir_ / "params.txt", control[0], "--inverse"}, control, true});
    runs.push_back({{"transform", "fit", control[0], control[1], "--model", "7"}, control});
    runs.push_back({{"transform", "fit", control[0], control[1], "--model", "6", "--without", "K9"}, control});
    runs.push_back({{"transform", "show", site}, {site}});
    runs.push_back({{"transform", "apply", "--from", "EPSG:4547", "--to", "EPSG:4490", site}, {site}, true});
    runs.push_back({{"points", dir_ / "missing.txt"}, {}});
    runs.push_back({{"archive", "verify"}, {}});
    runs.push_back({{"archive", "list"}, {}});
    return runs;
  }

  test::TempFolder dir_;
};

TEST_F(CliLocale, WithoutAChineseLocaleEveryLineIsEnglishBarTheDataAndTheInstrumentsWords) {
  const std::vector<std::vector<std::string>> locales = {
      {"LC_ALL=", "LC_MESSAGES=", "LANG="},
      {"LC_ALL=", "LC_MESSAGES=", "LANG=C"},
      {"LC_ALL=", "LC_MESSAGES=", "LANG=en_US.UTF-8"},
  };
  for (const CliRun& run : Runs()) {
    for (const auto& locale : locales) {
      SCOPED_TRACE(run.args[0] + " " + run.args.back() + " under " + locale.back());
      const std::string words = Words(run, locale, dir_ / "data");
      for (const std::string& cjk : Unquoted(words, run)) ADD_FAILURE() << cjk << " in:\n" << words;
    }
  }
}

TEST_F(CliLocale, AChineseLocaleGetsChinese) {
  for (const CliRun& run : Runs()) {
    SCOPED_TRACE(run.args[0] + " " + run.args.back());
    const std::string english = Words(run, {"LC_ALL=", "LC_MESSAGES=", "LANG=C"}, dir_ / "data");
    const std::string chinese = Words(run, {"LC_ALL=", "LC_MESSAGES=", "LANG=zh_CN.UTF-8"}, dir_ / "data");
    // Whatever says something in English in words says it in Chinese.
    if (!HasEnglishWords(english)) continue;
    EXPECT_FALSE(Unquoted(chinese, run).empty()) << chinese;
  }
}

}  // namespace
}  // namespace pqv
