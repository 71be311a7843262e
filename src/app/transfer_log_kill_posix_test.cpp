// The window killed in the middle of a download or an upload: after the
// next start the archive holds every byte it had received until half a
// second before, or the records the instrument had and its answers. The
// window runs in a child process (this test program, running the child's
// test), the test plays the instrument.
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

// The window killed: this test program as the window in a child process,
// running the child test named, with its archive and settings in dir_ and
// the instrument on COM1.
class WindowKilled : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    instrument_ = PseudoTerminal::Create(&reason);
    ASSERT_TRUE(instrument_) << reason;
  }

  // Starts the window; true once it says it has begun its transfer.
  bool Started(const char* child) {
    window_ = std::make_unique<ChildProcess>(
        "/proc/self/exe",
        std::vector<std::string>{std::string("--gtest_filter=WindowKilledChild.") + child,
                                 "--gtest_also_run_disabled_tests"},
        std::vector<std::string>{std::string(kChildVariable) + "=" + (dir_ / "data"),
                                 "PQV120_COM1=" + instrument_->SlavePath(), "XDG_CONFIG_HOME=" + (dir_ / "config"),
                                 "QT_QPA_PLATFORM=offscreen"});
    std::string line;
    for (const auto deadline = Clock::now() + 20s; line != "READY" && Clock::now() < deadline;) {
      line = window_->ReadLine(1s);
    }
    return line == "READY";
  }

  TempFolder dir_;
  std::unique_ptr<PseudoTerminal> instrument_;
  std::unique_ptr<ChildProcess> window_;
};

// The first entry of the window's archive in dir, which this opening closes
// when the window left it open; *store is the archive.
std::optional<archive::Entry> FirstEntry(const TempFolder& dir, std::unique_ptr<archive::ArchiveStore>* store) {
  std::string moved_to, error;
  *store = archive::ArchiveStore::Open(dir / "data/pqv120/archive.sqlite", &moved_to, &error);
  EXPECT_TRUE(*store) << error;
  std::optional<archive::Entry> entry = *store ? (*store)->Get(1, &error) : std::nullopt;
  EXPECT_TRUE(entry) << error;
  return entry;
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

TEST_F(WindowKilled, AnUploadKeepsTheRecordsTheInstrumentHad) {
  ASSERT_TRUE(Started("DISABLED_UploadsUntilKilled")) << window_->Err();
  // The seventh record on the wire, then a little more.
  std::string wire;
  auto records = [&] {
    std::size_t count = 0;
    for (auto at = wire.find("\r\n"); at != std::string::npos; at = wire.find("\r\n", at + 2)) ++count;
    return count;
  };
  for (const auto deadline = Clock::now() + 20s; records() < 7 && Clock::now() < deadline;) {
    wire += instrument_->Read(4096, 50ms);
  }
  ASSERT_GE(records(), 7u) << wire;
  window_->Signal(SIGKILL);
  EXPECT_EQ(window_->Finish(10s), 128 + SIGKILL);
  wire += instrument_->Read(4096, 50ms);

  std::unique_ptr<archive::ArchiveStore> store;
  const std::optional<archive::Entry> entry = FirstEntry(dir_, &store);
  ASSERT_TRUE(entry);
  std::string error, kept;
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

TEST_F(WindowKilled, AnUploadKeepsTheAnswersItHadUntilHalfASecondBefore) {
  ASSERT_TRUE(Started("DISABLED_UploadsWithAckNakUntilKilled")) << window_->Err();
  AnsweringInstrument tqx100(*instrument_);
  tqx100.AnswerFor(1500ms, 10ms);
  ASSERT_GT(tqx100.Lines(), 20u) << window_->Err();
  window_->Signal(SIGKILL);
  const auto killed = Clock::now();
  EXPECT_EQ(window_->Finish(10s), 128 + SIGKILL);

  std::unique_ptr<archive::ArchiveStore> store;
  const std::optional<archive::Entry> entry = FirstEntry(dir_, &store);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->result, archive::kResultInterrupted);
  EXPECT_TRUE(tqx100.Kept(entry->answers, killed - 500ms));
  EXPECT_EQ(store->Verify().state, archive::VerifyReport::State::kSound);
}

TEST_F(WindowKilled, TheArchiveKeepsAllButTheLastHalfSecond) {
  ASSERT_TRUE(Started("DISABLED_DownloadsUntilKilled")) << window_->Err();

  std::string sent;
  std::vector<std::pair<Clock::time_point, std::size_t>> written;
  const auto kill_at = Clock::now() + 1500ms;
  for (int i = 0; Clock::now() < kill_at; ++i) {
    std::string text = "P" + std::to_string(i) + ",1234.567,890.123,45.6\r\n";
    if (i % 5 == 2) text = text.substr(0, 7);  // a line still arriving
    instrument_->Write(text);
    sent += text;
    written.emplace_back(Clock::now(), sent.size());
    std::this_thread::sleep_for(20ms);
  }
  window_->Signal(SIGKILL);
  const auto killed = Clock::now();
  EXPECT_EQ(window_->Finish(10s), 128 + SIGKILL);

  std::size_t due = 0;
  for (const auto& [when, size] : written) {
    if (when <= killed - 500ms) due = size;
  }
  ASSERT_GT(due, 0u);
  // The next program to open the archive closes the entry the window left open.
  std::string moved_to, error, kept;
  auto store = archive::ArchiveStore::Open(dir_ / "data/pqv120/archive.sqlite", &moved_to, &error);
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
