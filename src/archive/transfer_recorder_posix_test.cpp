// A transfer whose end finds the disk full, in a program that goes on: its
// entry is closed whole once there is room again, or, when the program ends
// first, with the transfer's own result and what it holds.
#include "archive/transfer_recorder.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "core/testing/full_disk.h"
#include "core/testing/temp_folder.h"

namespace pqv::archive {
namespace {

using namespace std::chrono_literals;
using test::TempFolder;

void Feed(TransferRecorder& recorder, const std::string& bytes) {
  for (char byte : bytes) recorder.Received(byte);
}

// Runs the same transfer twice on a small disk of its own: the first bytes are committed, the disk
// is filled, more bytes come, and Finish has to leave the closing waiting. Then either room
// returns while the archive lives, or the archive goes first; the file is read back afterwards.
TEST(TransferRecorder, AnEntryAFullDiskKeptOpenClosesWholeWhenThereIsRoomOrShortAtTheEnd) {
  for (const bool room_again : {true, false}) {
    SCOPED_TRACE(room_again ? "room again" : "full to the end");
    TempFolder dir;
    dir.MakeFolder("disk");
    const std::string disk = dir / "disk";
    if (geteuid() != 0 || mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0) {
      GTEST_SKIP() << "no small file system of its own to fill";
    }
    const std::string path = disk + "/archive.sqlite";
    const std::string first(2000, 'a'), more(300000, 'b');
    std::vector<std::string> told;
    // The recorder's writer thread reports to the archive too, so the messages are guarded.
    std::mutex told_mutex;
    {
      Archive archive(path, [&](const std::string& message) {
        std::lock_guard lock(told_mutex);
        told.push_back(message);
      });
      // Gives the archive the queue that Finish looks for through Later; without it the entry
      // would be closed short at once.
      archive.CloseLaterWhenFull();
      TransferFacts facts;
      facts.kind = kKindDownload;
      TransferRecorder recorder(archive, facts);
      recorder.Began();
      Feed(recorder, first);
      // Leaves the writer time to commit the first 2000 bytes; the short case below expects
      // exactly these in the file.
      std::this_thread::sleep_for(3 * kCommitPeriod);
      test::FillFileSystem(disk);
      Feed(recorder, more);
      // Long enough for a commit to meet the full disk; the bytes it could not write stay pending
      // for Finish.
      std::this_thread::sleep_for(2 * kCommitPeriod);
      recorder.Finish(kResultCompleted);
      ASSERT_EQ(archive.Later()->Waiting(), 1u);
      if (room_again) {
        std::filesystem::remove(disk + "/filler");
        // Waits up to 100 times 50 ms, 5 seconds, for the later closing.
        for (int tries = 0; archive.Later()->Waiting() > 0 && tries < 100; ++tries) std::this_thread::sleep_for(50ms);
        EXPECT_EQ(archive.Later()->Waiting(), 0u);
      }
    }  // the program ends
    // Only now does the short case get room, too late for a whole closing. Where the filler is
    // already gone, remove just returns false.
    std::filesystem::remove(disk + "/filler");

    std::string error, bytes;
    bool missing = false, damaged = false;
    auto store = ArchiveStore::OpenToRead(path, &error, &missing, &damaged);
    ASSERT_TRUE(store) << error;
    const std::optional<Entry> entry = store->Get(1, &error);
    ASSERT_TRUE(entry) << error;
    ASSERT_TRUE(store->Bytes(1, &bytes, &error));
    EXPECT_EQ(entry->result, kResultCompleted);
    EXPECT_FALSE(entry->Open());
    if (room_again) {
      EXPECT_EQ(bytes, first + more);
      EXPECT_EQ(entry->received, 0);
    } else {
      EXPECT_EQ(bytes, first);
      // Short passes on the count of all bytes received, 2000 + 300000 = 302000, though only 2000
      // are stored.
      EXPECT_EQ(entry->received, static_cast<std::int64_t>((first + more).size()));
      EXPECT_NE(HeldText(*entry).find("2000/302000"), std::string::npos) << HeldText(*entry);
    }
    EXPECT_EQ(store->Verify().state, VerifyReport::State::kSound);
    ASSERT_GE(told.size(), 1u);
    std::size_t waiting = 0, short_kept = 0;
    for (const std::string& message : told) {
      // How many bytes wait depends on how much had come when the disk refused.
      waiting += message.find("暂存在内存中") != std::string::npos || message.find("in memory") != std::string::npos;
      short_kept += message.find("2000/302000") != std::string::npos;
    }
    EXPECT_EQ(waiting, 1u) << "the bytes waiting are told once";
    EXPECT_EQ(short_kept, room_again ? 0u : 1u);
    store.reset();
    // The store is closed first; the detached mount then leaves the folder free for TempFolder to
    // clear.
    umount2(disk.c_str(), MNT_DETACH);
  }
}

}  // namespace
}  // namespace pqv::archive
