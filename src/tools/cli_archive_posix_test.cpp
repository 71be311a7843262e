// The archive of transfers end to end: pqv120-cli downloads with the test
// playing the instrument on a pseudo-terminal, killed, side by side, on a
// read-only or full disk, and the archive commands on what they kept.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_store.h"
#include "core/testing/child_process.h"
#include "core/testing/full_disk.h"
#include "core/testing/temp_folder.h"
#include "kinds/data_kinds.h"
#include "serial/pseudo_terminal.h"
#include "tools/testing/archive_runs.h"
#include "upload/send_thread.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;
using namespace test::archive_runs;
using Clock = std::chrono::steady_clock;
using test::ChildProcess;
using test::TempFolder;

// Each search restarts one character past the last hit, so overlapping matches count too: "aa"
// occurs twice in "aaa". The tests below use it to insist that a notice appears exactly once,
// which a plain find cannot show.
int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(ArchiveEndToEnd, KeepsADownloadsBytesExactlyAndExportsThem) {
  // Control bytes, a lone LF, CR without LF, NUL, code page 936 and a last
  // line the time-out cuts short.
  const std::string sent = std::string("PT1,\x02\x03\x05\x06,1\r\n\nA\0B\rC\r\n\xb5\xe3\xff tail", 28);
  TempFolder dir;
  // The bytes are written before the program starts and wait in the pseudo-terminal until it reads
  // them. The text holds a NUL, so its length of 28 is given explicitly; a plain C string would
  // end at the NUL.
  auto instrument = PlayedInstrument();
  instrument->Write(sent);
  auto cli = StartDownload(dir, *instrument);
  // No end mark \x04 is sent, so the download ends by time-out with status 1. The export must
  // still return all 28 bytes, the unfinished " tail" included.
  EXPECT_EQ(cli->Finish(10s), 1) << cli->Err();
  EXPECT_NE(cli->Err().find("通讯超时"), std::string::npos);
  EXPECT_EQ(Exported(dir, 1), sent);

  ChildProcess list = Cli(dir, {"archive", "list"});
  EXPECT_EQ(list.Finish(10s), 0) << list.Err();
  EXPECT_NE(list.Out().find("download PQV900  3  COM1"), std::string::npos) << list.Out();
  // In a Chinese locale the kind in Chinese, as the window's list has it, and
  // found by those words.
  ChildProcess chinese(PQV120_CLI, {"archive", "list", "--search", "下传"}, Environment(dir, {"LC_ALL=zh_CN.UTF-8"}));
  EXPECT_EQ(chinese.Finish(10s), 0) << chinese.Err();
  EXPECT_NE(chinese.Out().find("下传 PQV900  3  COM1"), std::string::npos) << chinese.Out();
  ChildProcess shown(PQV120_CLI, {"archive", "show", "1"}, Environment(dir, {"LC_ALL=zh_CN.UTF-8"}));
  EXPECT_EQ(shown.Finish(10s), 0) << shown.Err();
  EXPECT_NE(shown.Out().find("种类: 下传 PQV900\n"), std::string::npos) << shown.Out();
  // The size column and the result are matched together, here " 28  通讯超时", so a wrong byte count
  // fails even when the message is right.
  EXPECT_NE(list.Out().find(" " + std::to_string(sent.size()) + "  通讯超时"), std::string::npos) << list.Out();

  // Not a regular file: left alone. An existing file: replaced whole.
  dir.MakeFolder("folder");
  ChildProcess refused = Cli(dir, {"archive", "export", "1", "-o", dir / "folder"});
  EXPECT_EQ(refused.Finish(10s), 1);
  EXPECT_NE(refused.Err().find("folder"), std::string::npos) << refused.Err();
  // The old file is 1000 bytes, far longer than the 28 exported. If the export wrote over it
  // without shortening it, a tail of 'o' would remain and the comparison below would fail.
  dir.Write("old.txt", std::string(1000, 'o'));
  ChildProcess replaced = Cli(dir, {"archive", "export", "1", "-o", dir / "old.txt"});
  EXPECT_EQ(replaced.Finish(10s), 0) << replaced.Err();
  EXPECT_EQ(dir.Read("old.txt"), sent);

  // This runs in the same folder, where entry 1 already exists. Had the run been kept it would
  // have become entry 2, so asking for entry 2 below shows whether anything was added.
  ChildProcess no_archive(PQV120_CLI, {"download", "--mode", "3", "--yes", "--timeout", "1", "--no-archive"},
                          Environment(dir, {"PQV120_COM1=" + instrument->SlavePath()}));
  instrument->Write("more\r\n");
  EXPECT_EQ(no_archive.Finish(10s), 1);
  ChildProcess after = Cli(dir, {"archive", "show", "2"});
  EXPECT_EQ(after.Finish(10s), 1) << "--no-archive keeps nothing";
}

TEST(ArchiveEndToEnd, AKilledDownloadKeepsAllButTheLastHalfSecond) {
  TempFolder dir;
  auto instrument = PlayedInstrument();
  auto cli = StartDownload(dir, *instrument, {"--timeout", "0"});
  std::string sent = "FIRST\r\n";
  instrument->Write(sent);
  // The clock must not start before the program is reading. Otherwise its start-up time would eat
  // into the 1500 ms and little of the text would be due at the kill.
  WaitUntilTaken(*instrument);
  // A line every 20 ms, with the time each went out.
  std::vector<std::pair<Clock::time_point, std::size_t>> written;
  const auto kill_at = Clock::now() + 1500ms;
  for (int i = 0; Clock::now() < kill_at; ++i) {
    std::string line = "P" + std::to_string(i) + ",1234.567,890.123,45.6\r\n";
    // For i = 3 this leaves "P3,1234.5" with no line end, and the next line follows directly on
    // it. The archive must therefore keep text that does not end at a line boundary.
    if (i % 7 == 3) line = line.substr(0, 9);  // a line still arriving
    instrument->Write(line);
    sent += line;
    // The size is the running total of all that was sent, not the length of this line, so one pair
    // tells how long the kept text must be if everything up to that time was saved.
    written.emplace_back(Clock::now(), sent.size());
    std::this_thread::sleep_for(20ms);
  }
  cli->Signal(SIGKILL);
  // Read after the signal, so the limit computed from it lies no earlier than half a second before
  // the kill; the check can only get stricter, not looser.
  const auto killed = Clock::now();
  EXPECT_EQ(cli->Finish(10s), 128 + SIGKILL);

  std::size_t due = 0;  // what went out half a second before the kill
  // The times rise, so the last pair that passes the test wins. With a kill at 1500 ms, due ends
  // as the total sent by about 1000 ms.
  for (const auto& [when, size] : written) {
    if (when <= killed - 500ms) due = size;
  }
  // With nothing due, the size check below would hold for an empty archive and prove nothing.
  ASSERT_GT(due, 0u);
  const std::string kept = Exported(dir, 1);
  // A lower bound only: bytes from the last half second may or may not have been saved. The next
  // check then requires whatever was kept to be an exact beginning of what was sent.
  EXPECT_GE(kept.size(), due);
  EXPECT_EQ(kept, sent.substr(0, kept.size())) << "the archive holds what came, in order, nothing else";

  ChildProcess show = Cli(dir, {"archive", "show", "1"});
  EXPECT_EQ(show.Finish(10s), 0);
  // A killed process cannot record how the transfer ended, so an entry left without an end has to
  // be shown as interrupted. Such an entry must still pass verify.
  EXPECT_NE(show.Out().find("result: interrupted\n"), std::string::npos) << show.Out();
  ChildProcess verify = Cli(dir, {"archive", "verify"});
  EXPECT_EQ(verify.Finish(10s), 0) << verify.Err();
}

TEST(ArchiveEndToEnd, TwoProgramsDownloadingAtOnceKeepBoth) {
  TempFolder dir;
  auto first = PlayedInstrument(), second = PlayedInstrument();
  auto a = StartDownload(dir, *first);
  auto b = StartDownload(dir, *second);
  std::string sent_a, sent_b;
  for (int i = 0; i < 100; ++i) {
    sent_a += "A" + std::to_string(i) + ",1.000,2.000\r\n";
    sent_b += "B" + std::to_string(i) + ",3.000,4.000\r\n";
    // Each line has a single 'A', at its start, so rfind finds the line just added and only that
    // goes out, while sent_a keeps the whole text for the comparison. The same holds for 'B'.
    first->Write(sent_a.substr(sent_a.rfind('A')));
    second->Write(sent_b.substr(sent_b.rfind('B')));
    std::this_thread::sleep_for(5ms);
  }
  // The \x04 ends the download with status 0. It is not added to sent_a or sent_b, so the
  // comparisons also show that the end mark is not kept as text.
  first->Write("\x04");
  second->Write("\x04");
  EXPECT_EQ(a->Finish(10s), 0) << a->Err();
  EXPECT_EQ(b->Finish(10s), 0) << b->Err();
  const std::string one = Exported(dir, 1), two = Exported(dir, 2);
  // Which program gets entry 1 depends on which one reaches the archive first, so both orders are
  // right. Lines of one download mixed into the other would match neither.
  EXPECT_TRUE((one == sent_a && two == sent_b) || (one == sent_b && two == sent_a));
  ChildProcess verify = Cli(dir, {"archive", "verify"});
  EXPECT_EQ(verify.Finish(10s), 0) << verify.Err();
  EXPECT_NE(verify.Out().find("2 entries"), std::string::npos) << verify.Out();
}

// The download goes on when the archive cannot be written, and says so once.
void ExpectDownloadWithoutArchive(ChildProcess& cli, const std::string& sent, PseudoTerminal& instrument) {
  // The text goes out in pieces of 4096 bytes with pauses between, so the archive has many
  // occasions to fail during one download. The notice must still come only once.
  for (std::size_t at = 0; at < sent.size(); at += 4096) {
    instrument.Write(sent.substr(at, 4096));
    std::this_thread::sleep_for(10ms);
  }
  instrument.Write("\x04");
  EXPECT_EQ(cli.Finish(20s), 0) << cli.Err();
  // Standard output must carry the complete text whatever happens to the archive, and the failure
  // must not change the exit status either.
  EXPECT_EQ(cli.Out(), sent);
  EXPECT_EQ(Count(cli.Err(), Say(Language::kEnglish, archive::kNoticeCannotWrite)), 1) << cli.Err();
  EXPECT_EQ(Count(cli.Err(), "archive.sqlite"), 1) << "the archive named once: " << cli.Err();
}

TEST(ArchiveEndToEnd, AReadOnlyArchiveFolderLetsTheDownloadGoOn) {
  TempFolder dir;
  dir.MakeFolder("data/pqv120");
  const std::string folder = dir / "data/pqv120";
  // Root writes anywhere but on a file system mounted read-only.
  const bool mounted = geteuid() == 0 && mount("tmpfs", folder.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0;
  // When the mount is not available, mode 0555 takes write permission from everyone, which is
  // enough to stop an ordinary user from creating the archive.
  if (!mounted) chmod(folder.c_str(), 0555);
  auto instrument = PlayedInstrument();
  auto cli = StartDownload(dir, *instrument);
  ExpectDownloadWithoutArchive(*cli, ManyLines(200), *instrument);
  // The unmount comes first because chmod on a read-only file system fails. After it, the call
  // below reaches the folder underneath and makes it writable again.
  if (mounted) umount(folder.c_str());
  chmod(folder.c_str(), 0755);
}

TEST(ArchiveEndToEnd, AFullDiskLetsTheDownloadGoOn) {
  TempFolder dir;
  dir.MakeFolder("data/pqv120");
  const std::string folder = dir / "data/pqv120";
  // A small file system that fills up; else files may not grow past a limit.
  const bool mounted = geteuid() == 0 && mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=96k") == 0;
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);  // the child then gets EFBIG, not the signal
  if (!mounted) {
    rlimit limit = old_limit;
    // Only the soft limit is lowered. The hard limit stays as it was, so the test process can
    // raise the soft one again without privileges.
    limit.rlim_cur = 96 * 1024;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  auto instrument = PlayedInstrument();
  auto cli = StartDownload(dir, *instrument);
  // Limits and ignored signals are inherited by a child when it starts. Restoring them here leaves
  // the running download limited, while the test process and later children are not.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  ExpectDownloadWithoutArchive(*cli, ManyLines(8000), *instrument);
  // A lazy unmount detaches the folder at once, even if a file on it is still open somewhere.
  if (mounted) umount2(folder.c_str(), MNT_DETACH);
}

TEST(ArchiveEndToEnd, AFullDiskNeverTurnsACompletedDownloadIntoAnEmptyInterruptedOne) {
  struct Case {
    const char* what;
    bool freed;  // space comes back before the download ends
  };
  for (const Case& c : {Case{"space freed before the end", true}, Case{"full to the end", false}}) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    dir.MakeFolder("data/pqv120");
    const std::string folder = dir / "data/pqv120";
    // A separate file system is needed here because the test fills it completely and later frees
    // space again. The file size limit used in the previous test can do neither.
    if (geteuid() != 0 || mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m") != 0) {
      GTEST_SKIP() << "no small file system of its own to fill";
    }
    auto instrument = PlayedInstrument();
    auto cli = StartDownload(dir, *instrument);
    std::string sent = ManyLines(20);
    instrument->Write(sent);
    WaitUntilTaken(*instrument);
    // The order matters: the entry and its first 20 lines must be on disk before the space runs
    // out, since the checks at the end count on at least those lines being kept.
    std::this_thread::sleep_for(500ms);  // committed
    test::FillFileSystem(folder);
    // More than the room kept for closing, at a surveyor's pace.
    const std::string more = ManyLines(8000);
    for (std::size_t at = 0; at < more.size(); at += 16384) {
      instrument->Write(more.substr(at, 16384));
      std::this_thread::sleep_for(20ms);
    }
    sent += more;
    WaitUntilTaken(*instrument);
    std::this_thread::sleep_for(300ms);

    // While the disk is full the archive is read all the same.
    ChildProcess listed = Cli(dir, {"archive", "list"});
    EXPECT_EQ(listed.Finish(10s), 0) << listed.Err();
    EXPECT_NE(listed.Out().find("(running)"), std::string::npos) << listed.Out();
    if (c.freed) {
      // Removing the filler gives the space back while the download is still open. The pause lets
      // the program write what it held back before \x04 ends the transfer.
      std::filesystem::remove(folder + "/filler");
      std::this_thread::sleep_for(500ms);
    }
    instrument->Write("\x04");
    EXPECT_EQ(cli->Finish(20s), 0) << cli->Err();
    EXPECT_EQ(cli->Out(), sent);

    ChildProcess show = Cli(dir, {"archive", "show", "1"});
    EXPECT_EQ(show.Finish(10s), 0) << show.Err();
    // Both cases expect a completed result, even when the disk stays full to the end: the download
    // did complete, and a shortage of room must not make it look interrupted.
    EXPECT_NE(show.Out().find(std::string("result: ") + archive::kResultCompleted), std::string::npos) << show.Out();
    const std::string kept = Exported(dir, 1);
    ChildProcess verify = Cli(dir, {"archive", "verify"});
    EXPECT_EQ(verify.Finish(10s), 0) << verify.Err();
    if (c.freed) {
      // With space back in time nothing may be lost: the bytes that arrived while the disk was
      // full have to be in the entry, and no shortage is reported.
      EXPECT_EQ(kept, sent);
      EXPECT_EQ(show.Out().find("disk was full"), std::string::npos) << show.Out();
    } else {
      ASSERT_GE(kept.size(), ManyLines(20).size());
      EXPECT_EQ(kept, sent.substr(0, kept.size()));
      // The entry must state its own loss exactly: if 1500 of 200000 bytes were kept, it reads
      // "kept 1500/200000 bytes: the disk was full". The same words appear once among the
      // program's messages.
      const std::string held =
          "kept " + std::to_string(kept.size()) + "/" + std::to_string(sent.size()) + " bytes: the disk was full";
      EXPECT_NE(show.Out().find(held), std::string::npos) << show.Out();
      EXPECT_EQ(Count(cli->Err(), held), 1) << cli->Err();
      EXPECT_NE(cli->Err().find("the whole text is on standard output"), std::string::npos) << cli->Err();
    }
    umount2(folder.c_str(), MNT_DETACH);
  }
}

TEST(ArchiveEndToEnd, VerifySaysWhichEntryWasChangedOrRemovedAndMovesADamagedFileAside) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> damage;
    const char* says;
  };
  // The damage is done to the middle one of three entries, so the report has to name the right
  // place and not just the first or the last entry.
  const Case cases[] = {
      {"a changed byte",
       [](const std::string& path) {
         // The first byte of each chunk is replaced and the rest is put back behind it. The length
         // stays the same, so only a check of the content can find the change.
         Meddle(path, "UPDATE chunks SET bytes = CAST('X' AS BLOB) || substr(bytes, 2) WHERE transfer = 2");
       },
       "entry 2 differs"},
      {"a removed entry", [](const std::string& path) { Meddle(path, "DELETE FROM transfers WHERE id = 2"); },
       "entries after entry 1 were removed"},
      {"a cut-off file",
       [](const std::string& path) {
         // Recent changes may still sit in SQLite's write-ahead log. The checkpoint moves them
         // into the main file and empties the log, so the cut below removes data that the log
         // cannot supply again.
         Meddle(path, "PRAGMA wal_checkpoint(TRUNCATE)");
         std::filesystem::resize_file(path, std::filesystem::file_size(path) - 4096);
       },
       "The transfer log file is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    auto instrument = PlayedInstrument();
    for (int i = 0; i < 3; ++i) {
      auto cli = StartDownload(dir, *instrument);
      // The three downloads have 40, 41 and 42 lines, so no two entries hold the same text.
      instrument->Write(ManyLines(40 + i) + "\x04");
      EXPECT_EQ(cli->Finish(10s), 0) << cli->Err();
    }
    c.damage(ArchivePath(dir));
    ChildProcess verify = Cli(dir, {"archive", "verify"});
    EXPECT_EQ(verify.Finish(10s), 1);
    const std::string said = verify.Out() + verify.Err();
    EXPECT_NE(said.find(c.says), std::string::npos) << said;

    // A damaged file is gone aside by now, whoever found it; a new archive works.
    const bool damaged = std::string(c.says) == "The transfer log file is damaged";
    // Compared as two truth values, so it checks both ways: the notice must appear for the cut-off
    // file and must not appear for the changed or removed entry, where the file stays in place.
    EXPECT_EQ(said.find(Say(Language::kEnglish, archive::kNoticeMovedAside)) != std::string::npos, damaged) << said;
    if (!damaged) continue;
    bool kept_aside = false;
    for (const auto& file : std::filesystem::directory_iterator(dir / "data/pqv120")) {
      // rfind with position 0 looks only at the start of the name, so this is a "begins with"
      // test. The rest of the name is left open.
      kept_aside |= file.path().filename().string().rfind("archive.sqlite.damaged-", 0) == 0;
    }
    EXPECT_TRUE(kept_aside);
    auto cli = StartDownload(dir, *instrument);
    instrument->Write("NEW\r\n\x04");
    EXPECT_EQ(cli->Finish(10s), 0) << cli->Err();
    // The new archive counts from 1 again, so entry 1 is now this download and none of the three
    // from before.
    EXPECT_EQ(Exported(dir, 1), "NEW\r\n");
    ChildProcess sound = Cli(dir, {"archive", "verify"});
    EXPECT_EQ(sound.Finish(10s), 0) << sound.Err();
  }
}

TEST(ArchiveEndToEnd, KeepsAnUploadWithItsTextRecordsEchoAndAnswers) {
  TempFolder dir;
  std::string text;
  for (int i = 1; i <= 5; ++i) text += "P" + std::to_string(i) + ",KZ,10" + std::to_string(i) + ".5,200.25,3\r\n";
  dir.Write("text.txt", text);
  const UploadJob job = FindUploadKind("tqx250")->build(text, nullptr);
  std::string echo;
  // What the archive should hold as the bytes of an upload: each record in sending order, followed
  // by CR LF. The raw buffer is compared separately, as the entry's records.
  for (std::string_view record : RecordsToSend(job.buffer)) echo += std::string(record) + "\r\n";

  ChildProcess sim(PQV120_SIM, {"upload", "--mode", "2", "--protocol", "acknak", "--quiet", "300"});
  // The simulator prints the path of its device as its first line, and the upload cannot start
  // without it.
  const std::string device = sim.ReadLine(5s);
  ASSERT_FALSE(device.empty()) << sim.Err();
  ChildProcess cli(PQV120_CLI,
                   {"upload", "tqx250", (dir / "text.txt"), "--yes", "--protocol", "acknak", "--delay", "1",
                    "--timeout", "1"},
                   Environment(dir, {"PQV120_COM1=" + device}));
  EXPECT_EQ(cli.Finish(20s), 0) << cli.Err();
  sim.Finish(5s);

  std::string moved_to, error, bytes;
  // The store is opened directly, after the upload has ended, because the test compares single
  // fields of the entry, such as the source text, the records and the answers, rather than printed
  // output.
  auto store = archive::ArchiveStore::Open(ArchivePath(dir), &moved_to, &error);
  ASSERT_TRUE(store) << error;
  auto entry = store->Get(1, &error);
  ASSERT_TRUE(entry) << error;
  EXPECT_EQ(entry->facts.kind, archive::kKindUpload);
  EXPECT_EQ(entry->facts.upload_kind, "tqx250");
  EXPECT_EQ(entry->facts.mode, 2);
  EXPECT_EQ(entry->facts.source_text, text);
  EXPECT_EQ(entry->facts.records, job.buffer);
  EXPECT_EQ(entry->result, archive::kResultCompleted);
  ASSERT_TRUE(store->Bytes(1, &bytes, &error));
  EXPECT_EQ(bytes, echo);
  // An answer of the instrument to each record, each beginning with ACK.
  ASSERT_FALSE(entry->answers.empty());
  EXPECT_EQ(entry->answers[0], '\x06');
  EXPECT_EQ(store->Verify().state, archive::VerifyReport::State::kSound);
}

TEST(ArchiveEndToEnd, AKilledUploadKeepsTheRecordsSentAndTheListFollowsIt) {
  TempFolder dir;
  std::string text;
  for (int i = 1; i <= 60; ++i) text += "P" + std::to_string(i) + ",KZ,10" + std::to_string(i) + ".5,200.25,3\r\n";
  dir.Write("text.txt", text);
  const UploadJob job = FindUploadKind("tqx250")->build(text, nullptr);
  std::string echo;
  for (std::string_view record : RecordsToSend(job.buffer)) echo += std::string(record) + "\r\n";

  // Without a protocol, one record every 100 ms.
  ChildProcess sim(PQV120_SIM, {"upload", "--mode", "2", "--quiet", "3000"});
  const std::string device = sim.ReadLine(5s);
  ASSERT_FALSE(device.empty()) << sim.Err();
  ChildProcess cli(PQV120_CLI, {"upload", "tqx250", (dir / "text.txt"), "--yes", "--delay", "100"},
                   Environment(dir, {"PQV120_COM1=" + device}));
  // Sixty records at 100 ms each take about 6 seconds. After 1.5 seconds the upload is well under
  // way but far from done, so both the list and the kill meet it in the middle.
  std::this_thread::sleep_for(1500ms);
  ChildProcess list = Cli(dir, {"archive", "list"});
  EXPECT_EQ(list.Finish(10s), 0) << list.Err();
  EXPECT_NE(list.Out().find("(running)"), std::string::npos) << list.Out();
  // The size stands just before the state in the list. A zero there would mean that nothing is
  // saved until the upload ends.
  EXPECT_EQ(list.Out().find("        0  (running)"), std::string::npos) << "the records sent so far are kept";
  cli.Signal(SIGKILL);
  EXPECT_EQ(cli.Finish(10s), 128 + SIGKILL);

  ChildProcess show = Cli(dir, {"archive", "show", "1"});
  EXPECT_EQ(show.Finish(10s), 0);
  EXPECT_NE(show.Out().find(std::string("result: ") + archive::kFactInterrupted.english), std::string::npos) << show.Out();
  const std::string kept = Exported(dir, 1);
  EXPECT_GT(kept.size(), 0u);
  // More than nothing but less than everything proves that the kill came midway. The last check
  // then requires the kept part to be an exact beginning of the full text.
  EXPECT_LT(kept.size(), echo.size());
  EXPECT_EQ(kept, echo.substr(0, kept.size()));
}

TEST(ArchiveEndToEnd, TheWindowsSwitchAndNoArchiveKeepAnUploadOut) {
  TempFolder dir;
  dir.Write("text.txt", "P1,KZ,101.5,200.25,3\r\n");
  struct Case {
    const char* settings;  // the store the window writes, as Qt writes it here
    bool no_archive;
    int kept;  // entries in the archive afterwards
  };
  // The order counts, as all cases share one folder. The two that keep nothing come first; after
  // the third, entry 1 exists and they could no longer show its absence. The second also shows
  // that --no-archive wins over a switch that is on.
  const Case cases[] = {{"[Archive]\nenabled=false\n", false, 0},
                        {"[Archive]\nenabled=true\n", true, 0},
                        {"[Archive]\nenabled=true\n", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.settings) + (c.no_archive ? " --no-archive" : ""));
    dir.Write("config/Orvantis/TotalStation.conf", c.settings);
    ChildProcess sim(PQV120_SIM, {"upload", "--mode", "2", "--quiet", "300"});
    const std::string device = sim.ReadLine(5s);
    ASSERT_FALSE(device.empty()) << sim.Err();
    std::vector<std::string> args = {"upload", "tqx250", (dir / "text.txt"), "--yes", "--delay", "1"};
    if (c.no_archive) args.push_back("--no-archive");
    ChildProcess cli(PQV120_CLI, args, Environment(dir, {"PQV120_COM1=" + device}));
    EXPECT_EQ(cli.Finish(20s), 0) << cli.Err();
    sim.Finish(5s);
    ChildProcess show = Cli(dir, {"archive", "show", "1"});
    // Asking for entry 1 answers the question by its status: 0 when it exists, 1 when it does not.
    EXPECT_EQ(show.Finish(10s), c.kept ? 0 : 1);
  }
}

TEST(ArchiveEndToEnd, ADaysTransfersTravelAsABagAndComeInOnce) {
  TempFolder field, office;
  auto instrument = PlayedInstrument();
  KeepDownloads(field, *instrument, 3);
  const std::string bag = office / "day-bag";
  // Without -o there is no place for the bag, which is a usage error with status 2. An existing
  // bag further down is a failure of the work itself, with status 1.
  ChildProcess usage = Cli(field, {"archive", "bag", "1"});
  EXPECT_EQ(usage.Finish(10s), 2);
  ChildProcess bagged = Cli(field, {"archive", "bag", "-o", bag, "2", "3"});
  EXPECT_EQ(bagged.Finish(10s), 0) << bagged.Err();
  EXPECT_NE(bagged.Out().find("2"), std::string::npos) << bagged.Out();
  ChildProcess again = Cli(field, {"archive", "bag", "-o", bag});
  EXPECT_EQ(again.Finish(10s), 1) << "never over a bag that is there";

  // The second import of the same bag must succeed as well but add nothing, so the list below
  // still has two lines, one for each transfer in the bag.
  for (int time = 0; time < 2; ++time) {
    ChildProcess taken = Cli(office, {"archive", "import-bag", bag});
    EXPECT_EQ(taken.Finish(10s), 0) << taken.Err();
  }
  ChildProcess list = Cli(office, {"archive", "list"});
  EXPECT_EQ(list.Finish(10s), 0);
  EXPECT_EQ(Count(list.Out(), "\n"), 2) << list.Out();
  ChildProcess show = Cli(office, {"archive", "show", "1"});
  EXPECT_EQ(show.Finish(10s), 0);
  // Entries are numbered anew on import: field entry 2 becomes office entry 1. Its old number and
  // the name of the bag stay on record as its origin.
  EXPECT_NE(show.Out().find("origin: bag day-bag, original number 2, seal "), std::string::npos) << show.Out();
  ChildProcess field_export = Cli(field, {"archive", "export", "2", "-o", field / "two"});
  EXPECT_EQ(field_export.Finish(10s), 0);
  EXPECT_EQ(Exported(office, 1), field.Read("two"));
  ChildProcess verify = Cli(office, {"archive", "verify"});
  EXPECT_EQ(verify.Finish(10s), 0) << verify.Err();

  // One byte is added to the stored text of transfer 3. The temporary stream closes at the end of
  // the statement, so the change is on disk before the import reads it. The import must refuse the
  // bag and name the file.
  std::ofstream(bag + "/data/transfer-000003.bytes", std::ios::app) << "x";
  ChildProcess refused = Cli(office, {"archive", "import-bag", bag});
  EXPECT_EQ(refused.Finish(10s), 1);
  EXPECT_NE(refused.Err().find("data/transfer-000003.bytes"), std::string::npos) << refused.Err();
}

TEST(ArchiveEndToEnd, NotesAndListFilters) {
  TempFolder dir;
  auto instrument = PlayedInstrument();
  auto cli = StartDownload(dir, *instrument);
  instrument->Write("A\r\n\x04");
  EXPECT_EQ(cli->Finish(10s), 0);
  ChildProcess note = Cli(dir, {"archive", "note", "1", "大桥 2号墩"});
  EXPECT_EQ(note.Finish(10s), 0) << note.Err();
  struct Case {
    std::vector<std::string> args;
    int status;
    bool listed;
  };
  // Status 2 stands for arguments that make no sense, such as an unknown kind, "tomorrow" as a
  // date or an export without -o. Status 1 means a proper request for an entry that is not there,
  // here number 7. A filter that matches nothing is still a success with status 0.
  const Case cases[] = {
      {{"archive", "list"}, 0, true},
      {{"archive", "list", "--kind", "download"}, 0, true},
      {{"archive", "list", "--kind", "upload"}, 0, false},
      {{"archive", "list", "--since", "2999-01-01"}, 0, false},
      {{"archive", "list", "--search", "2号墩"}, 0, true},
      {{"archive", "list", "--kind", "both"}, 2, false},
      {{"archive", "list", "--since", "tomorrow"}, 2, false},
      {{"archive", "note", "7", "x"}, 1, false},
      {{"archive", "show", "x"}, 2, false},
      {{"archive", "export", "1"}, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    ChildProcess run = Cli(dir, c.args);
    EXPECT_EQ(run.Finish(10s), c.status) << run.Err();
    // The note serves as the mark of the entry: it is in the output exactly when the entry was
    // listed. Comparing with c.listed also catches an entry that appears although the filter
    // should have left it out.
    EXPECT_EQ(run.Out().find("大桥 2号墩") != std::string::npos, c.listed) << run.Out();
  }
}

}  // namespace
}  // namespace pqv
