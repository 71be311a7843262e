// The archive of transfers at size and on the line:
// 1. an archive of 100,000 transfers: opening it, listing the newest (as the
//    window's list does), searching all of them, and opening one transfer's
//    bytes should each take at most 50 ms;
// 2. a 5 MB download from pqv120-sim (unpaced, on a pseudo-terminal) through
//    pqv120-cli, kept in the archive and not (--no-archive), alternately:
//    keeping it should cost at most 1.2 times the time without.
// Prints the times and exits 1 when a target is missed (not in the short run
// of the test suite, whose small sizes measure nothing).
//
// Usage: archive_bench [TRANSFERS [MEGABYTES]]   (default: 100000 5)
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "archive/archive_store.h"
#include "bench_size.h"
#include "core/testing/child_process.h"
#include "core/testing/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using pqv::archive::ArchiveStore;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The slowest of a few runs, in milliseconds.
double Slowest(const std::function<void()>& run, int times = 5) {
  double slowest = 0;
  for (int i = 0; i < times; ++i) {
    const auto start = Clock::now();
    run();
    slowest = std::max(slowest, MsSince(start));
  }
  return slowest;
}

// count closed downloads of 2 to 20 KB in one transaction, as years of use leave them.
bool Fill(const std::string& path, int count) {
  std::string moved_to, error;
  if (!ArchiveStore::Open(path, &moved_to, &error)) return false;
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* transfer = nullptr;
  sqlite3_stmt* chunk = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO transfers(id, kind, started, ended, mode, port, device, settings, result,"
                     " byte_count, seal) VALUES(?, 'download', ?, ?, 2, 'COM1', '/dev/ttyUSB0', '9600 8N1',"
                     " '通讯结束', ?, ?)",
                     -1, &transfer, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO chunks VALUES(?, ?, ?)", -1, &chunk, nullptr);
  std::mt19937 random(7);
  std::string bytes(20000, 'x');
  for (int id = 1; id <= count; ++id) {
    const int size = 2000 + static_cast<int>(random() % 18000);
    sqlite3_bind_int64(transfer, 1, id);
    sqlite3_bind_int64(transfer, 2, 1700000000000LL + id * 60000LL);
    sqlite3_bind_int64(transfer, 3, 1700000000000LL + id * 60000LL + 30000);
    sqlite3_bind_int64(transfer, 4, size);
    sqlite3_bind_int64(transfer, 5, id);
    sqlite3_step(transfer);
    sqlite3_reset(transfer);
    // Committed every 200 ms as they came: a chunk per 2 KB or so.
    for (int at = 0, seq = 1; at < size; at += 2048, ++seq) {
      sqlite3_bind_int64(chunk, 1, id);
      sqlite3_bind_int64(chunk, 2, seq);
      sqlite3_bind_blob(chunk, 3, bytes.data(), std::min(2048, size - at), SQLITE_STATIC);
      sqlite3_step(chunk);
      sqlite3_reset(chunk);
    }
  }
  sqlite3_finalize(transfer);
  sqlite3_finalize(chunk);
  const bool done = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return done;
}

// Seconds that pqv120-cli takes to download file (extra options added); negative on failure.
double CliDownload(const pqv::test::TempFolder& dir, const std::string& file, std::size_t size,
                   const std::vector<std::string>& extra) {
  const std::string link = dir / "com";
  pqv::test::ChildProcess sim(PQV120_SIM, {"download", "--mode", "2", "--link", link, file});
  if (!sim.Started() || sim.ReadLine(10s).empty()) return -1;
  std::vector<std::string> args = {"download", "--mode", "2", "--yes", "--port", "COM1", "-o", dir / "received"};
  args.insert(args.end(), extra.begin(), extra.end());
  const auto start = Clock::now();
  pqv::test::ChildProcess cli(PQV120_CLI, args,
                              {"PQV120_COM1=" + link, "XDG_CONFIG_HOME=" + (dir / "config"), "XDG_DATA_HOME=" + (dir / "data")});
  const int status = cli.Finish(30min);
  const double seconds = MsSince(start) / 1000;
  sim.Finish(10s);
  if (status != 0 || std::filesystem::file_size(dir / "received") != size) {
    std::fprintf(stderr, "pqv120-cli download ended with %d: %s\n", status, cli.Err().c_str());
    return -1;
  }
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const int transfers = argc > 1 ? std::atoi(argv[1]) : pqv::bench::BenchSize(100000, 500);
  const double megabytes = argc > 2 ? std::atof(argv[2]) : pqv::bench::BenchSize(5.0, 0.2);
  pqv::test::TempFolder dir;
  bool met = true;

  const std::string path = dir / "archive.sqlite";
  std::printf("filling an archive with %d transfers ...\n", transfers);
  if (!Fill(path, transfers)) return 1;
  std::string moved_to, error;
  std::unique_ptr<ArchiveStore> store;
  std::vector<pqv::archive::Entry> entries;
  std::string bytes;
  std::mt19937 random(11);
  struct Step {
    const char* what;
    std::function<void()> run;
  };
  const Step steps[] = {
      {"open the archive", [&] { store = ArchiveStore::Open(path, &moved_to, &error); }},
      {"list the newest 2000", [&] { store->List({"", 0, "", 2000}, &entries, &error); }},
      {"search all", [&] { store->List({"", 0, "ttyUSB9", 2000}, &entries, &error); }},
      {"open a transfer's bytes",
       [&] {
         const std::int64_t id = 1 + static_cast<std::int64_t>(random() % static_cast<unsigned>(transfers));
         store->Get(id, &error);
         store->Bytes(id, &bytes, &error);
       }},
  };
  for (const Step& step : steps) {
    const double ms = Slowest(step.run);
    const bool within = ms <= 50;
    met &= within;
    std::printf("%-26s %8.2f ms %s\n", step.what, ms, within ? "" : "  (more than 50 ms)");
  }
  store.reset();

  std::string text;
  for (unsigned n = 1; static_cast<double>(text.size()) < megabytes * 1e6; ++n) {
    text += "08TP      P" + std::to_string(n) + "   " + std::to_string(3000000 + n * 7) + ".123  " +
            std::to_string(500000 + n * 3) + ".456  " + std::to_string(100 + n % 50) + ".789\r\n";
  }
  const std::string file = dir / "download.txt";
  std::ofstream(file, std::ios::binary) << text;
  double with = 1e9, without = 1e9;
  for (int round = 0; round < 3; ++round) {
    const double plain = CliDownload(dir, file, text.size(), {"--no-archive"});
    const double kept = CliDownload(dir, file, text.size(), {});
    if (plain < 0 || kept < 0) return 1;
    without = std::min(without, plain);
    with = std::min(with, kept);
  }
  const double ratio = with / without;
  met &= ratio <= 1.2;
  std::printf("%.1f MB download: %.3f s without the archive, %.3f s with, ratio %.2f%s\n", static_cast<double>(text.size()) / 1e6,
              without, with, ratio, ratio <= 1.2 ? "" : "  (more than 1.2)");
  return met || pqv::bench::SmallRun() ? 0 : 1;
}
