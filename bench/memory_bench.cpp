// Peak memory of each conversion and each upload record builder on a large
// text, against the size of the text: every allocation made during one run is
// counted (the text itself, made before, is not). The target is a peak of at
// most twice the input. Run: build/memory_bench [--benchmark_filter=...];
// PQV120_BENCH_MB sets the size of the texts (default 200).
//
// BM_Command runs pqv120-cli points, export and import as the user does, on
// a file of that size (ORTIQ lines of a survey, the densest text of points,
// each point under a name of its own at a place of its own, as the check of
// repeated names and far points works hardest on them; a TQX250
// coordinate download; and for the import the CSV that export writes of the
// ORTIQ lines), and gives the command's peak resident memory (the
// kernel's ru_maxrss of the child: everything, GDAL's allocations and the
// program's own pages included) against the input file's size. The target is
// a peak of at most three times the input.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "bench_size.h"
#include "convert/angle_distance.h"
#include "convert/pcode_encoding.h"
#include "convert/pqv900_coordinates.h"
#include "convert/testing/tqx250_test_records.h"
#include "convert/tqx100_coordinates.h"
#include "convert/tqx250_coordinates.h"
#include "upload/alignment_upload.h"
#include "upload/feature_code_upload.h"
#include "upload/point_code_upload.h"
#include "upload/pqv900_coordinate_upload.h"
#include "upload/prepare_upload.h"
#include "upload/tqx100_coordinate_upload.h"
#include "upload/tqx250_coordinate_upload.h"

namespace {

// Every block carries its size in front of it, so that delete can count it off.
constexpr std::size_t kHeader = alignof(std::max_align_t);
std::atomic<std::size_t> g_in_use{0};
std::atomic<std::size_t> g_peak{0};

void* CountedAlloc(std::size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (!block) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  std::size_t now = g_in_use += size;
  std::size_t peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
  return block + kHeader;
}

void CountedFree(void* pointer) {
  if (!pointer) return;
  auto* block = static_cast<unsigned char*>(pointer) - kHeader;
  g_in_use -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void operator delete(void* pointer) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer) noexcept { CountedFree(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { CountedFree(pointer); }

namespace {

std::size_t TextSize() {
  const char* mb = std::getenv("PQV120_BENCH_MB");
  return static_cast<std::size_t>(mb ? std::atol(mb) : pqv::bench::BenchSize(200L, 1L)) << 20;
}

std::string Repeat(const std::string& head, const std::string& piece) {
  std::string text;
  text.reserve(TextSize() + piece.size());
  text = head;
  while (text.size() < TextSize()) text += piece;
  return text;
}

std::string Tqx100Download(const std::string& group) {
  std::string stream = Repeat("", group);
  std::string text;
  text.reserve(stream.size() / 128 * 131 + 131);
  for (std::size_t i = 0; i + 128 <= stream.size(); i += 128) {
    text += '\x02';
    text.append(stream, i, 128);
    text += "\r\n";
  }
  return text;
}

std::string Record(std::string kind, std::initializer_list<std::pair<size_t, std::string>> fields) {
  return pqv::testing_records::Record(std::move(kind), fields) + "\r\n";
}

// One run of work on the text; the peak of what it allocated, over the size of the text.
template <typename Work>
void MeasurePeak(benchmark::State& state, const std::string& text, Work work) {
  for (auto _ : state) {
    const std::size_t before = g_in_use.load();
    g_peak = before;
    auto result = work(text);
    benchmark::DoNotOptimize(result);
    const double peak = static_cast<double>(g_peak.load() - before);
    state.counters["input_MB"] = static_cast<double>(text.size()) / (1 << 20);
    state.counters["peak_MB"] = peak / (1 << 20);
    state.counters["peak_per_input"] = peak / static_cast<double>(text.size());
  }
}

const std::string& OrtiqText() {
  static const std::string text = Repeat("", "P1001,TREE,512345.678,3456789.123,123.456\r\n");
  return text;
}

void BM_Convert(benchmark::State& state, pqv::ConversionResult (*convert)(std::string_view),
                const std::string& (*text)()) {
  MeasurePeak(state, text(), [&](const std::string& input) { return convert(input); });
}

void BM_Build(benchmark::State& state, pqv::UploadBuilder build, const std::string& (*text)()) {
  MeasurePeak(state, text(), [&](const std::string& input) { return build(input, nullptr); });
}

void BM_Check(benchmark::State& state, pqv::UploadBuilder build, const std::string& (*text)()) {
  MeasurePeak(state, text(), [&](const std::string& input) { return PrepareUpload(build, input); });
}

const std::string& Tqx100Text() {
  static const std::string text =
      Tqx100Download("_+P7        _ x+001034250_ y+000512300_ z+000012000");
  return text;
}
const std::string& Tqx250Text() {
  static const std::string text =
      Repeat("", Record("08TP", {{6, "P1001"}, {20, "3456789.123"}, {36, "512345.678"},
                                 {52, "123.456"}, {68, "TREE"}, {83, " "}}));
  return text;
}
const std::string& Pqv900Text() {
  static const std::string text = Repeat("", "P1001,512345.6789,3456789.1234,123.4567,TREE\r\n");
  return text;
}
const std::string& AnglesText() {
  static const std::string text = Repeat(
      Record("02TP", {{6, "ST1"}, {20, "100.000"}, {36, "200.000"}, {52, "10.000"},
                      {68, "1.500"}, {84, "STN"}}) + Record("03NM", {{5, "1.800"}}),
      Record("09F1", {{6, "P1"}, {36, "123.456"}, {52, "85.3015"}, {68, "210.1545"},
                      {84, "WALL"}}));
  return text;
}
const std::string& PointCodeDownload() {
  static const std::string text = Tqx100Download("_:012KZ        ");
  return text;
}
const std::string& PointCodeList() {
  static const std::string text = Repeat("", "12,KZ\r\n");
  return text;
}
const std::string& FeatureCodeText() {
  static const std::string text = Repeat("", "FANGWU, DAOLU ,QIAO LIANG\r\n");
  return text;
}
const std::string& AlignmentText() {
  static const std::string text = Repeat("", "START 0.000,1000.000,2000.000\r\n");
  return text;
}

// ORTIQ lines as a day's survey gives them: every name and place distinct,
// a few codes (路边线, 道路边线), on a grid of a metre.
std::string SurveyText() {
  static constexpr const char* kCodes[] = {"TREE", "WALL", "\xc2\xb7\xb1\xdf\xcf\xdf",
                                           "\xb5\xc0\xc2\xb7\xb1\xdf\xcf\xdf"};
  std::string text;
  text.reserve(TextSize() + 64);
  for (std::size_t i = 1; text.size() < TextSize(); ++i) {
    text += "P" + std::to_string(i) + "," + kCodes[i % 4] + "," + std::to_string(512000 + i % 1000) +
            ".123," + std::to_string(3456000 + i / 1000) + ".456,123.456\r\n";
  }
  return text;
}

// The input files of the commands, made once in a folder of their own.
const std::string& CommandFolder() {
  static const std::string folder = [] {
    std::string path = (std::filesystem::temp_directory_path() / "pqv120-memory-bench").string();
    std::filesystem::create_directories(path);
    std::ofstream(path + "/points.txt", std::ios::binary) << SurveyText();
    std::ofstream(path + "/tqx250.txt", std::ios::binary) << Tqx250Text();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(std::filesystem::temp_directory_path() / "pqv120-memory-bench",
                                  ignored);
    });
    return path;
  }();
  return folder;
}

// Runs pqv120-cli with the arguments, its output to /dev/null; its peak
// resident memory in bytes, or -1 when it failed.
long RunCommandPeak(const std::vector<std::string>& args) {
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char*> argv;
    std::string program = PQV120_CLI;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    FILE* null = std::fopen("/dev/null", "w");
    if (null) {
      dup2(fileno(null), 1);
      dup2(fileno(null), 2);
    }
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return -1;
  }
  return usage.ru_maxrss * 1024L;
}

void BM_Command(benchmark::State& state, std::vector<std::string> args, const char* input) {
  const std::string folder = CommandFolder();
  if (std::string(input) == "points.csv" && !std::filesystem::exists(folder + "/points.csv")) {
    RunCommandPeak({"export", "csv", folder + "/points.txt", "-o", folder + "/points.csv"});
  }
  for (std::string& arg : args) {
    if (arg.rfind("@", 0) == 0) arg = folder + "/" + arg.substr(1);
  }
  const double size = static_cast<double>(std::filesystem::file_size(folder + "/" + input));
  for (auto _ : state) {
    const long peak = RunCommandPeak(args);
    if (peak < 0) {
      state.SkipWithError("the command failed");
      return;
    }
    state.counters["input_MB"] = size / (1 << 20);
    state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["peak_per_input"] = static_cast<double>(peak) / size;
  }
}

#define PEAK(name, ...) \
  BENCHMARK_CAPTURE(name, __VA_ARGS__)->Iterations(1)->Unit(benchmark::kSecond)

PEAK(BM_Convert, tqx100, pqv::ConvertTqx100Coordinates, Tqx100Text);
PEAK(BM_Convert, tqx250, pqv::ConvertTqx250Coordinates, Tqx250Text);
PEAK(BM_Convert, pqv900, pqv::ConvertPqv900Coordinates, Pqv900Text);
PEAK(BM_Convert, angles, pqv::ConvertAngleDistance, AnglesText);
PEAK(BM_Convert, pcode, pqv::EncodePointCodes, PointCodeDownload);
PEAK(BM_Build, tqx100, pqv::BuildTqx100CoordinateUpload, OrtiqText);
PEAK(BM_Build, tqx250, pqv::BuildTqx250CoordinateUpload, OrtiqText);
PEAK(BM_Build, pqv900, pqv::BuildPqv900CoordinateUpload, OrtiqText);
PEAK(BM_Build, pcode, pqv::BuildPointCodeUpload, PointCodeList);
PEAK(BM_Build, features, pqv::BuildFeatureCodeUpload, FeatureCodeText);
PEAK(BM_Build, alignment, pqv::BuildAlignmentUpload, AlignmentText);
PEAK(BM_Check, tqx250, pqv::BuildTqx250CoordinateUpload, OrtiqText);
PEAK(BM_Command, points, {"points", "@points.txt"}, "points.txt");
PEAK(BM_Command, export_csv, {"export", "csv", "@points.txt", "-o", "@out.csv"}, "points.txt");
PEAK(BM_Command, export_dat, {"export", "dat", "@points.txt", "-o", "@out.dat"}, "points.txt");
PEAK(BM_Command, export_gpkg, {"export", "gpkg", "@points.txt", "-o", "@out.gpkg"}, "points.txt");
PEAK(BM_Command, points_tqx250, {"points", "@tqx250.txt"}, "tqx250.txt");
PEAK(BM_Command, export_csv_tqx250, {"export", "csv", "@tqx250.txt", "-o", "@out.csv"}, "tqx250.txt");
PEAK(BM_Command, import_csv, {"import", "@points.csv"}, "points.csv");

}  // namespace

BENCHMARK_MAIN();
