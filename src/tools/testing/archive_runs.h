// What the tests of the archive from the command line share: a scratch
// archive and settings per test, pqv120-cli downloading from the test playing
// the instrument on a pseudo-terminal, and the archive meddled with by hand.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/testing/temp_folder.h"
#include "serial/pseudo_terminal.h"
#include "core/testing/child_process.h"

namespace pqv::test::archive_runs {

using namespace std::chrono_literals;

inline std::string ArchivePath(const TempFolder& dir) { return dir / "data/pqv120/archive.sqlite"; }
// The test's own archive and settings, with extra variables.
inline std::vector<std::string> Environment(const TempFolder& dir, std::vector<std::string> extra = {}) {
  extra.push_back("XDG_DATA_HOME=" + (dir / "data"));
  extra.push_back("XDG_CONFIG_HOME=" + (dir / "config"));
  return extra;
}

inline std::unique_ptr<PseudoTerminal> PlayedInstrument() {
  std::string reason;
  auto instrument = PseudoTerminal::Create(&reason);
  EXPECT_TRUE(instrument) << reason;
  return instrument;
}

// Waits until the program has read everything written so far.
inline void WaitUntilTaken(const PseudoTerminal& instrument) {
  for (int tries = 0; instrument.WaitingAtSlave() > 0 && tries < 500; ++tries) std::this_thread::sleep_for(5ms);
}

// A download of mode 3 by pqv120-cli from instrument on COM1, to standard output.
inline std::unique_ptr<ChildProcess> StartDownload(const TempFolder& dir, const PseudoTerminal& instrument,
                                            std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"download", "--mode", "3", "--yes", "--timeout", "1"};
  args.insert(args.end(), extra.begin(), extra.end());
  return std::make_unique<ChildProcess>(PQV120_CLI, args, Environment(dir, {"PQV120_COM1=" + instrument.SlavePath()}));
}

inline ChildProcess Cli(const TempFolder& dir, const std::vector<std::string>& args) {
  return ChildProcess(PQV120_CLI, args, Environment(dir));
}

inline std::string Exported(const TempFolder& dir, int number) {
  ChildProcess cli = Cli(dir, {"archive", "export", std::to_string(number), "-o", dir / "exported"});
  EXPECT_EQ(cli.Finish(10s), 0) << cli.Err();
  return dir.Read("exported");
}

// count downloads of a few lines each, all completed.
inline void KeepDownloads(const TempFolder& dir, PseudoTerminal& instrument, int count) {
  for (int i = 0; i < count; ++i) {
    auto cli = StartDownload(dir, instrument);
    instrument.Write("PT" + std::to_string(i) + ",1.000,2.000,3.000\r\n\x04");
    EXPECT_EQ(cli->Finish(10s), 0) << cli->Err();
  }
}

inline std::string ManyLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "PT" + std::to_string(i) + ",1234.567,890.123,45.678,CODE\r\n";
  return text;
}

inline void Meddle(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

}  // namespace pqv::test::archive_runs
