// An upload kept in the archive reads its answers through the archive's tap:
// a failure after line errors still gets its note, and the entry its result.
#include <gtest/gtest.h>

#include <future>

#include "archive/archive_store.h"
#include "archive/archived_transfers.h"
#include "core/testing/temp_folder.h"
#include "serial/testing/test_host.h"
#include "serial/testing/uart_line.h"

namespace pqv::archive {
namespace {

using namespace std::chrono_literals;

// The port is set for 9600 baud while the simulated instrument talks at 1200, so the upload ends
// aborted. The same failure must then show in three places: the host's last notice, the detail
// that points to the baud rate, and the result kept with the archive's entry.
TEST(ArchivedUploadLineErrors, AFailureAtTheWrongBaudRateNamesIt) {
  test::TempFolder dir;
  const std::string path = dir / "archive.sqlite";
  auto line = std::make_shared<test::UartLine>();
  line->SetInstrument({1200, 8, 0, 0});
  test::RecordingHost host;
  host.settings.baudrate = 3;  // 9600
  host.settings.protocol = 1;
  host.settings.timeout = 1;
  {
    // The archive lives only in this block, so it is closed before the store is opened again to
    // read what was written.
    Archive archive(path, {});
    test::AnsweringInstrument instrument(line, "\x06");
    CancelToken cancel;
    const std::string records = "P1,12.5,7,0\x02";
    // Runs on its own thread so that the wait below can report a send that takes longer than 20 s.
    auto run = std::async(std::launch::async, [&] {
      return SendArchived(&archive, host, UploadJob{records, 2, 0}, "tqx250", records, cancel, {},
                          test::OpenUart(line));
    });
    ASSERT_EQ(run.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(run.get(), UploadOutcome::kAborted);
  }
  ASSERT_FALSE(host.Notices().empty());
  EXPECT_EQ(host.Notices().back(), "校验信息不正确");
  EXPECT_TRUE(host.Details().back().ends_with(": 波特率可能不对")) << host.Details().back();

  std::string error;
  bool missing = false, damaged = false;
  auto store = ArchiveStore::OpenToRead(path, &error, &missing, &damaged);
  ASSERT_TRUE(store) << error;
  const std::optional<Entry> entry = store->Get(1, &error);
  ASSERT_TRUE(entry) << error;
  EXPECT_EQ(entry->result, "校验信息不正确");
}

}  // namespace
}  // namespace pqv::archive
