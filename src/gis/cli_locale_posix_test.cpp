// Without a Chinese locale everything pqv120-cli says is English, the
// reasons and warnings of the rooms below it included; Chinese stands only
// where it quotes the data or the instrument's own words. With a Chinese
// locale it speaks Chinese.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "archive/archive_entry.h"
#include "convert/conversion_messages.h"
#include "core/testing/child_process.h"
#include "core/testing/temp_folder.h"
#include "core/utf8_text.h"
#include "kinds/data_kinds.h"
#include "serial/comm_port_setup.h"
#include "serial/receive_thread.h"
#include "tools/testing/archive_runs.h"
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
  bool words_in_cp936 = false;      // standard output is words among data, code page 936 like it
};

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Code page 936 lines as UTF-8, their line feeds kept.
std::string Cp936LinesToUtf8(const std::string& bytes) {
  std::string utf8;
  for (std::size_t start = 0; start <= bytes.size();) {
    const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
    utf8 += Cp936ToUtf8(bytes.substr(start, end - start)) + (end < bytes.size() ? "\n" : "");
    start = end + 1;
  }
  return utf8;
}

// The run's words: standard error, and standard output unless it is data.
std::string Words(const CliRun& run, const std::vector<std::string>& locale, const std::string& data_home) {
  std::vector<std::string> env = locale;
  env.push_back("XDG_DATA_HOME=" + data_home);
  test::ChildProcess cli(PQV120_CLI, run.args, env);
  cli.Finish(20s);
  if (run.data_out) return cli.Err();
  return cli.Err() + (run.words_in_cp936 ? Cp936LinesToUtf8(cli.Out()) : cli.Out());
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
      runs.push_back({{"records", "--describe", std::string(kind.name), example}, {example}, false, true});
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
    for (const CliRun& run : ArchiveRuns()) runs.push_back(run);
    return runs;
  }

  // The archive as the transfers below left it: its list, and each entry.
  static std::vector<CliRun> ArchiveRuns() {
    return {{{"archive", "list"}, {}}, {{"archive", "show", "1"}, {}}, {{"archive", "show", "2"}, {}}};
  }

  static std::string Listed(const test::TempFolder& dir) {
    test::ChildProcess list = test::archive_runs::Cli(dir, {"archive", "list"});
    list.Finish(10s);
    return list.Out();
  }

  // Transfers in the words the archive writes of its own: on a field
  // computer a download killed (interrupted) and one stopped with Ctrl-C,
  // then taken in here from their bag.
  void SetUp() override {
    using namespace test::archive_runs;
    for (const int signal : {SIGKILL, SIGINT}) {
      auto instrument = PlayedInstrument();  // a killed download leaves its line held
      ASSERT_TRUE(instrument);
      test::ChildProcess download(PQV120_CLI, {"download", "--mode", "3", "--yes", "--timeout", "0", "--protocol", "none"},
                                  Environment(field_, {"PQV120_COM1=" + instrument->SlavePath()}));
      instrument->Write("K1,1.000,2.000,3.000\r\n");
      const std::string kept = "     " + std::to_string(signal == SIGKILL ? 1 : 2) + "  ";
      for (int tries = 0; tries < 500 && Listed(field_).find(kept) == std::string::npos; ++tries) {
        std::this_thread::sleep_for(10ms);
      }
      download.Signal(signal);
      EXPECT_EQ(download.Finish(10s), 128 + signal) << download.Err();
    }
    test::ChildProcess bagged = Cli(field_, {"archive", "bag", "-o", dir_ / "field-bag"});
    EXPECT_EQ(bagged.Finish(10s), 0) << bagged.Err();
    test::ChildProcess taken(PQV120_CLI, {"archive", "import-bag", dir_ / "field-bag"}, {"XDG_DATA_HOME=" + (dir_ / "data")});
    EXPECT_EQ(taken.Finish(10s), 0) << taken.Err();
  }

  test::TempFolder dir_, field_;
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

// What the archive wrote in words of its own, and the description of the
// records, are in the user's language, though they make no sentence.
TEST_F(CliLocale, TheArchivesWordsAndTheRecordsDescribedInTheUsersLanguage) {
  const std::string example = std::string(PQV120_EXAMPLES) + "/" + std::string(UploadKinds().front().example);
  const struct {
    CliRun run;
    std::vector<std::string> english, chinese;
  } cases[] = {
      {{{"archive", "list"}, {}}, {"  interrupted\n", "  stopped\n"}, {"  中断\n", "  已停止\n"}},
      {{{"archive", "show", "1"}, {}},
       {"result: interrupted\n", ", no protocol, time-out 0 s, line delay 800 ms\n", "origin: bag field-bag, original number 1, seal "},
       {"结果: 中断\n", ", 无协议, 超时 0 s, 行延时 800 ms\n", "来源: 数据包 field-bag, 原编号 1, 封存 "}},
      {{{"archive", "show", "2"}, {}}, {"result: stopped\n", "original number 2,"}, {"结果: 已停止\n", "原编号 2,"}},
      {{{"records", "--describe", std::string(UploadKinds().front().name), example}, {example}, false, true},
       {"mode 1\nheader ", "record 1, "},
       {"模式 1\n表头标志 ", "记录 1, "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run.args[0] + " " + c.run.args.back());
    const std::string english = Words(c.run, {"LC_ALL=", "LC_MESSAGES=", "LANG=C"}, dir_ / "data");
    const std::string chinese = Words(c.run, {"LC_ALL=", "LC_MESSAGES=", "LANG=zh_CN.UTF-8"}, dir_ / "data");
    for (const std::string& words : c.english) EXPECT_NE(english.find(words), std::string::npos) << words << " in:\n" << english;
    for (const std::string& words : c.chinese) EXPECT_NE(chinese.find(words), std::string::npos) << words << " in:\n" << chinese;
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
