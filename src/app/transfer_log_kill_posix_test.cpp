// The window killed in the middle of a download or an upload: after the
// next start the archive holds every byte it had received until half a
// second before, or the records the instrument had and its answers. The window runs in a
// child process (this test program, running the child's test), the test
// plays the instrument.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "kinds/command_ids.h"
#include "app/testing/shell_fixture.h"
#include "archive/archive_store.h"
#include "core/comm_settings.h"
#include "core/testing/child_process.h"
#include "core/testing/temp_folder.h"
#include "serial/pseudo_terminal.h"
#include "upload/testing/answering_instrument.h"

namespace pqv::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kChildVariable = "PQV120_ARCHIVE_KILL_CHILD";

class WindowKilledChild : public ShellTest {
 protected:
  // Only as the child of the upload tests below: uploads 12,000 records with
  // the command, protocol and line delay given until killed.
  void UploadUntilKilled(int command, std::int32_t protocol, std::int32_t delay) {
    const char* data_home = std::getenv(kChildVariable);
    if (!data_home) GTEST_SKIP() << "run by WindowKilled only";
    ScopedEnv archive_home("XDG_DATA_HOME", data_home);
    ASSERT_TRUE(Start());
    CommSettings settings = View().Settings();
    settings.protocol = protocol;
    settings.delay = delay;
    View().SetSettings(settings);
    std::string text;
    for (int i = 1; i <= 12000; ++i) text += "P" + std::to_string(i) + ",KZ,100.000,200.000,10.000\r\n";
    View().Window().SetText(text);
    Doc().SetModifiedFlag(false);
    Send(command);
    std::printf("\nREADY\n");
    std::fflush(stdout);
    WaitFor([] { return false; }, 60s);
  }
};

// This test program as the window, running the child test named, with its
// archive and settings in dir and the instrument on COM1.
ChildProcess Window(const char* child, const TempFolder& dir, const PseudoTerminal& instrument) {
  return ChildProcess("/proc/self/exe",
                      {std::string("--gtest_filter=WindowKilledChild.") + child, "--gtest_also_run_disabled_tests"},
                      {std::string(kChildVariable) + "=" + (dir / "data"), "PQV120_COM1=" + instrument.SlavePath(),
                       "XDG_CONFIG_HOME=" + (dir / "config"), "QT_QPA_PLATFORM=offscreen"});
}

// Waits for the child window to say it has begun its transfer.
bool Ready(ChildProcess& window) {
  std::string line;
  for (const auto deadline = Clock::now() + 20s; line != "READY" && Clock::now() < deadline;) {
    line = window.ReadLine(1s);
  }
  return line == "READY";
}

// Only as the child of the test below (hence disabled): downloads until killed.
TEST_F(WindowKilledChild, DISABLED_DownloadsUntilKilled) {
  const char* data_home = std::getenv(kChildVariable);
  if (!data_home) GTEST_SKIP() << "run by WindowKilled only";
  ScopedEnv archive_home("XDG_DATA_HOME", data_home);
  ASSERT_TRUE(Start());
  Send(cmd::kDownloadTqx250);
  ASSERT_TRUE(WaitFor([&] { return !dialogs_.messages.empty(); }));
  std::printf("\nREADY\n");
  std::fflush(stdout);
  WaitFor([] { return false; }, 60s);
}

// Without a protocol, one record every 250 ms.
TEST_F(WindowKilledChild, DISABLED_UploadsUntilKilled) {
  UploadUntilKilled(cmd::kUploadTqx250Coordinates, 0, 250);
}

// With Ack/Nak, each record as fast as the instrument answers.
TEST_F(WindowKilledChild, DISABLED_UploadsWithAckNakUntilKilled) {
  UploadUntilKilled(cmd::kUploadTqx100Coordinates, 1, 0);
}

TEST(WindowKilled, AnUploadKeepsTheRecordsTheInstrumentHad) {
  TempFolder dir;
  std::string reason;
  auto instrument = PseudoTerminal::Create(&reason);
  ASSERT_TRUE(instrument) << reason;
  ChildProcess window = Window("DISABLED_UploadsUntilKilled", dir, *instrument);
  ASSERT_TRUE(Ready(window)) << window.Err();
  // The seventh record on the wire, then a little more.
  std::string wire;
  auto records = [&] {
    std::size_t count = 0;
    for (auto at = wire.find("\r\n"); at != std::string::npos; at = wire.find("\r\n", at + 2)) ++count;
    return count;
  };
  for (const auto deadline = Clock::now() + 20s; records() < 7 && Clock::now() < deadline;) {
    wire += instrument->Read(4096, 50ms);
  }
  ASSERT_GE(records(), 7u) << wire;
  window.Signal(SIGKILL);
  EXPECT_EQ(window.Finish(10s), 128 + SIGKILL);
  wire += instrument->Read(4096, 50ms);

  std::string moved_to, error, kept;
  auto store = archive::ArchiveStore::Open(dir / "data/pqv120/archive.sqlite", &moved_to, &error);
  ASSERT_TRUE(store) << error;
  auto entry = store->Get(1, &error);
  ASSERT_TRUE(entry) << error;
  EXPECT_EQ(entry->facts.kind, archive::kKindUpload);
  EXPECT_EQ(entry->result, archive::kResultInterrupted);
  EXPECT_GT(entry->ended_ms, entry->facts.started_ms) << "ended at its last commit, not when it began";
  ASSERT_TRUE(store->Bytes(1, &kept, &error)) << error;
  // The echo of the records sent, each as the wire had it, but for those of
  // the last commit period and the one on its way.
  std::size_t echoed = 0;
  for (auto at = kept.find("\r\n"); at != std::string::npos; at = kept.find("\r\n", at + 2)) ++echoed;
  EXPECT_GE(echoed + 3, records()) << kept;
  EXPECT_LE(echoed, records());
  EXPECT_NE(wire.find(kept.substr(0, kept.find("\r\n"))), std::string::npos) << "the first record, as sent";
}

TEST(WindowKilled, AnUploadKeepsTheAnswersItHadUntilHalfASecondBefore) {
  TempFolder dir;
  std::string reason;
  auto line = PseudoTerminal::Create(&reason);
  ASSERT_TRUE(line) << reason;
  ChildProcess window = Window("DISABLED_UploadsWithAckNakUntilKilled", dir, *line);
  ASSERT_TRUE(Ready(window)) << window.Err();
  AnsweringInstrument instrument(*line);
  instrument.AnswerFor(1500ms, 10ms);
  ASSERT_GT(instrument.Lines(), 20u) << window.Err();
  window.Signal(SIGKILL);
  const auto killed = Clock::now();
  EXPECT_EQ(window.Finish(10s), 128 + SIGKILL);

  std::string moved_to, error;
  auto store = archive::ArchiveStore::Open(dir / "data/pqv120/archive.sqlite", &moved_to, &error);
  ASSERT_TRUE(store) << error;
  auto entry = store->Get(1, &error);
  ASSERT_TRUE(entry) << error;
  EXPECT_EQ(entry->result, archive::kResultInterrupted);
  const std::string due = instrument.AnsweredBy(killed - 500ms);
  ASSERT_FALSE(due.empty());
  EXPECT_GE(entry->answers.size(), due.size());
  EXPECT_EQ(entry->answers, instrument.Answered().substr(0, entry->answers.size()));
  EXPECT_EQ(store->Verify().state, archive::VerifyReport::State::kSound);
}

TEST(WindowKilled, TheArchiveKeepsAllButTheLastHalfSecond) {
  TempFolder dir;
  std::string reason;
  auto instrument = PseudoTerminal::Create(&reason);
  ASSERT_TRUE(instrument) << reason;
  ChildProcess window = Window("DISABLED_DownloadsUntilKilled", dir, *instrument);
  ASSERT_TRUE(Ready(window)) << window.Err();

  std::string sent;
  std::vector<std::pair<Clock::time_point, std::size_t>> written;
  const auto kill_at = Clock::now() + 1500ms;
  for (int i = 0; Clock::now() < kill_at; ++i) {
    std::string text = "P" + std::to_string(i) + ",1234.567,890.123,45.6\r\n";
    if (i % 5 == 2) text = text.substr(0, 7);  // a line still arriving
    instrument->Write(text);
    sent += text;
    written.emplace_back(Clock::now(), sent.size());
    std::this_thread::sleep_for(20ms);
  }
  window.Signal(SIGKILL);
  const auto killed = Clock::now();
  EXPECT_EQ(window.Finish(10s), 128 + SIGKILL);

  std::size_t due = 0;
  for (const auto& [when, size] : written) {
    if (when <= killed - 500ms) due = size;
  }
  ASSERT_GT(due, 0u);
  // The next program to open the archive closes the entry the window left open.
  std::string moved_to, error, kept;
  auto store = archive::ArchiveStore::Open(dir / "data/pqv120/archive.sqlite", &moved_to, &error);
  ASSERT_TRUE(store) << error;
  ASSERT_TRUE(store->Bytes(1, &kept, &error)) << error;
  EXPECT_GE(kept.size(), due);
  EXPECT_EQ(kept, sent.substr(0, kept.size()));
  auto entry = store->Get(1, &error);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->result, archive::kResultInterrupted);
  EXPECT_EQ(store->Verify().state, archive::VerifyReport::State::kSound);
}

}  // namespace
}  // namespace pqv::test
