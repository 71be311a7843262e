// pqv120-cli upload end to end: every kind against pqv120-sim upload.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "core/testing/child_process.h"
#include "core/testing/temp_folder.h"
#include "kinds/data_kinds.h"
#include "serial/pseudo_terminal.h"
#include "serial/testing/test_host.h"
#include "upload/send_thread.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;

using test::TempFolder;

// ORTIQ coordinate lines, enough for more than ten TQX100 records; one name
// in Chinese characters.
std::string CoordinateLines() {
  std::string text = "\xd6\xd0\xce\xc4,KZ,512.3,1034.25,12\r\n";
  for (int i = 1; i < 30; ++i) {
    // For i = 1 this gives "P1,,-7.5,3001.125,1": an empty code field, a negative number and
    // fractions. With the line above there are 30 lines.
    text += "P" + std::to_string(i) + ",,-" + std::to_string(i * 7) + ".5," +
            std::to_string(3000 + i) + ".125," + std::to_string(i) + "\r\n";
  }
  return text;
}

std::string FeatureCodes() {
  std::string long_line;  // 40 codes of 14 bytes: a record of 603 bytes
  for (int i = 0; i < 40; ++i) {
    // The 40 codes of 14 bytes and 39 commas make 599 bytes; the "/Dh " in front of a feature
    // record brings them to 603. The letter wraps after 26 codes, so the 27th equals the first.
    long_line += (i ? "," : "") + std::string(13, static_cast<char>('A' + i % 26)) + "Z";
  }
  // Around the long line stand a code with spaces on both sides, an empty field and bytes above
  // 0x7F.
  return "KZ, TREE ,,\xb5\xc6\r\n" + long_line + "\r\nEND\r\n";
}

std::string AlignmentLines() {
  // The 300 characters in the middle try a line far longer than its neighbours.
  return "START 0.000,1000.000,2000.000\r\n" + std::string(300, 'H') + "\r\nEND 1.0\r\n";
}

std::string PointCodes() {
  std::string text;
  for (int i = 1; i <= 20; ++i) text += std::to_string(i) + ",CODE" + std::to_string(i) + "\r\n";
  return text;
}

// One row of the parameter table: the KIND for the tool, the mode for the simulator, the protocol
// given to both, and the function that makes the text.
struct Kind {
  const char* name;
  const char* mode;
  const char* protocol;
  std::string (*text)();
};

// googletest finds this by argument-dependent lookup and names the kind in its messages, instead
// of dumping the bytes of the struct.
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

class UploadEndToEnd : public ::testing::TestWithParam<Kind> {};

// The expected records come from the same builder, called in this process. They are then compared
// with the echo of the tool, the count of the simulator and the file it received.
TEST_P(UploadEndToEnd, EveryRecordReachesTheSimulatorSound) {
  const Kind& kind = GetParam();
  TempFolder dir;
  const std::string text = kind.text();
  dir.Write("text.txt", text);
  std::string echo;
  std::size_t records = 0;
  const UploadJob job = FindUploadKind(kind.name)->build(text, nullptr);
  for (std::string_view record : RecordsToSend(job.buffer)) {
    // The records come without a line end here, while both the echo and the received file carry CR
    // LF after each.
    echo += std::string(record) + "\r\n";
    ++records;
  }
  // A single record would not show whether the upload goes on to the next one.
  ASSERT_GT(records, 1u);

  // The simulator has to start first: its first output line is the device that the tool is then
  // given as PQV120_COM1.
  ChildProcess sim(PQV120_SIM, {"upload", "--mode", kind.mode, "--protocol", kind.protocol, "-o",
                                (dir / "received.txt"), "--quiet", "300"});
  const std::string device = sim.ReadLine(5s);
  ASSERT_FALSE(device.empty()) << sim.Err();
  // The short delay and time-out keep the test quick, and --yes is needed because nobody presses
  // Enter.
  ChildProcess cli(PQV120_CLI,
                   {"upload", kind.name, (dir / "text.txt"), "--yes", "--protocol", kind.protocol,
                    "--delay", "1", "--timeout", "1"},
                   {"PQV120_COM1=" + device});

  EXPECT_EQ(cli.Finish(20s), 0) << cli.Err();
  EXPECT_EQ(cli.Out(), echo);
  // An exact comparison, so an extra message or a progress line would fail it too.
  EXPECT_EQ(cli.Err(), "请先在全站仪上回车,然后在微机上回车!\n通讯结束\n");
  EXPECT_EQ(sim.Finish(5s), 0) << sim.Out() << sim.Err();
  // The line end belongs to the search: without it "records: 3" would also be found in "records:
  // 30".
  EXPECT_NE(sim.Out().find("records: " + std::to_string(records) + "\n"), std::string::npos)
      << sim.Out();
  EXPECT_NE(sim.Out().find("errors: 0\n"), std::string::npos) << sim.Out();
  EXPECT_EQ(dir.Read("received.txt"), echo);
}

// The coordinate text goes through three different builders, each with its own simulator mode; the
// protocol-none rows cover sending without answers.
INSTANTIATE_TEST_SUITE_P(Kinds, UploadEndToEnd,
                         ::testing::Values(Kind{"tqx100", "1", "acknak", CoordinateLines},
                                           Kind{"tqx250", "2", "acknak", CoordinateLines},
                                           Kind{"pqv900", "3", "acknak", CoordinateLines},
                                           Kind{"alignment", "3", "none", AlignmentLines},
                                           Kind{"pcode", "1", "none", PointCodes},
                                           Kind{"features", "2", "acknak", FeatureCodes}),
                         [](const ::testing::TestParamInfo<Kind>& kind) {
                           // Becomes part of the test's name, which googletest requires to be
                           // unique and free of spaces and punctuation.
                           return std::string(kind.param.name);
                         });

// The feature codes of a code table go out as those of a feature-code text
// of the same codes would.
TEST(UploadFromCodeTable, FeatureCodesComeFromTheCodeTable) {
  TempFolder dir;
  dir.Write("codes.csv", "编码,类型\n导线点,点\n路边线,线\n房屋,闭合线\n");
  const std::string features = "\xb5\xbc\xcf\xdf\xb5\xe3,\xc2\xb7\xb1\xdf\xcf\xdf,\xb7\xbf\xce\xdd\r\n";
  std::string echo;
  const UploadJob job = FindUploadKind("features")->build(features, nullptr);
  for (std::string_view record : RecordsToSend(job.buffer)) {
    echo += std::string(record) + "\r\n";
  }
  ChildProcess sim(PQV120_SIM, {"upload", "--mode", "2", "--protocol", "acknak", "-o",
                                (dir / "received.txt"), "--quiet", "300"});
  const std::string device = sim.ReadLine(5s);
  ASSERT_FALSE(device.empty()) << sim.Err();
  ChildProcess cli(PQV120_CLI,
                   {"upload", "features", "--codes", (dir / "codes.csv"), "--yes", "--protocol", "acknak",
                    "--delay", "1", "--timeout", "1"},
                   {"PQV120_COM1=" + device});
  EXPECT_EQ(cli.Finish(20s), 0) << cli.Err();
  EXPECT_EQ(cli.Out(), echo);
  EXPECT_EQ(sim.Finish(5s), 0) << sim.Out() << sim.Err();
  EXPECT_EQ(dir.Read("received.txt"), echo);
}

// pqv120-cli uploads dir/text.txt as TQX100 coordinates under Ack/Nak to a
// TQX100 that pqv120-sim plays with the fault options given; it writes the
// records it takes to dir/received.txt. Both have ended when this returns.
struct Tqx100Upload {
  int cli_status = -1;
  std::string cli_out;
  std::string cli_err;
  int sim_status = -1;
  std::string sim_out;
};

// The fault options are appended to the normal arguments, so an empty list would give a plain
// upload. The tool is waited for first, then the simulator, which ends after the line has gone
// quiet.
Tqx100Upload UploadToTqx100(const TempFolder& dir, const std::vector<std::string>& faults) {
  std::vector<std::string> args = {"upload", "--mode", "1", "--protocol", "acknak",
                                   "-o", (dir / "received.txt"), "--quiet", "300"};
  args.insert(args.end(), faults.begin(), faults.end());
  ChildProcess sim(PQV120_SIM, args);
  const std::string device = sim.ReadLine(5s);
  ChildProcess cli(PQV120_CLI, {"upload", "tqx100", (dir / "text.txt"), "--yes", "--protocol",
                                "acknak", "--timeout", "1"},
                   {"PQV120_COM1=" + device});
  Tqx100Upload run;
  run.cli_status = cli.Finish(20s);
  run.cli_out = cli.Out();
  run.cli_err = cli.Err();
  run.sim_status = sim.Finish(5s);
  // Standard error is appended, so a failed check that prints sim_out shows both streams.
  run.sim_out = sim.Out() + sim.Err();
  return run;
}

TEST(UploadEndToEndFaults, RefusedLinesAreRepeatedUntilTheTqx100TakesThem) {
  TempFolder dir;
  dir.Write("text.txt", "P1,,1,2,3\r\n");
  const Tqx100Upload run = UploadToTqx100(dir, {"--nak-first", "3"});
  EXPECT_EQ(run.cli_status, 0) << run.cli_err;
  EXPECT_EQ(run.sim_status, 0) << run.sim_out;
  // Three refusals cost exactly three repeats and leave no error behind. As one string, the four
  // counts must also follow each other in this order.
  EXPECT_NE(run.sim_out.find("headers: 2\nrepeats: 3\nrefused: 3\nerrors: 0\n"), std::string::npos)
      << run.sim_out;
}

TEST(UploadEndToEndFaults, ASilentInstrumentEndsTheUploadWithAFailure) {
  TempFolder dir;
  dir.Write("text.txt", "A\r\nB\r\nC\r\n");
  // The simulator stays on the line past the program's time-out.
  ChildProcess sim(PQV120_SIM, {"upload", "--mode", "2", "--protocol", "acknak", "--silent-after",
                                "2", "--quiet", "1500"});
  const std::string device = sim.ReadLine(5s);
  // A and B are answered and echoed. C goes out, gets no answer within the time-out and is
  // therefore not echoed.
  ChildProcess cli(PQV120_CLI, {"upload", "features", (dir / "text.txt"), "--yes", "--protocol",
                                "acknak", "--timeout", "1"},
                   {"PQV120_COM1=" + device});
  EXPECT_EQ(cli.Finish(10s), 1);
  EXPECT_EQ(cli.Out(), "/Dh A\r\n/Dh B\r\n");
  EXPECT_EQ(cli.Err(), "请先在全站仪上回车,然后在微机上回车!\n没收到应答信息\n");
  EXPECT_EQ(sim.Finish(5s), 1);
  // Just one line arrived after the silence began: C was sent once and not repeated, unlike a line
  // that is refused.
  EXPECT_NE(sim.Out().find("lines ignored after going silent: 1\n"), std::string::npos) << sim.Out();
}

// What the CLI echoes for the records of a kind, and how many they are.
std::string EchoOf(const char* kind, const std::string& text, std::size_t* count = nullptr) {
  // Builds the records in this process through the same kind table that the tool uses, so the
  // tests need no record layout of their own.
  const UploadJob job = FindUploadKind(kind)->build(text, nullptr);
  std::string echo;
  std::size_t records = 0;
  for (std::string_view record : RecordsToSend(job.buffer)) {
    echo += std::string(record) + "\r\n";
    ++records;
  }
  // The count is optional; callers that compare only the echo leave it null.
  if (count) *count = records;
  return echo;
}

// Protocol None reads nothing from the instrument: a line that drops, or an
// instrument that stops reading, shows only in the writes. Either ends with
// "通讯失败" and exit status 1, never with "通讯结束".
TEST(UploadEndToEndFaults, ALineThatDropsOrStallsIsAFailureNotTheEnd) {
  for (const char* fault : {"--drop-after", "--stall-after"}) {
    SCOPED_TRACE(fault);
    TempFolder dir;
    dir.Write("text.txt", "A\r\nB\r\nC\r\n");
    ChildProcess sim(PQV120_SIM, {"upload", "--mode", "3", fault, "1"});
    const std::string device = sim.ReadLine(5s);
    ChildProcess cli(PQV120_CLI, {"upload", "alignment", (dir / "text.txt"), "--yes", "--protocol",
                                  "none", "--delay", "300", "--timeout", "1"},
                     {"PQV120_COM1=" + device});
    EXPECT_EQ(cli.Finish(10s), 1);
    EXPECT_EQ(cli.Out(), "A\r\n");  // the one record the instrument took
    // A dropped line: the system's words below the message; a stalled one: none.
    const std::string failed = "请先在全站仪上回车,然后在微机上回车!\n通讯失败\n";
    if (std::string(fault) == "--drop-after") {
      EXPECT_TRUE(cli.Err().starts_with(failed + "  System message: ")) << cli.Err();
    } else {
      EXPECT_EQ(cli.Err(), failed);
    }
    EXPECT_EQ(sim.Finish(5s), 1);
    EXPECT_NE(sim.Out().find("records: 1\n"), std::string::npos) << sim.Out();
  }
}

TEST(UploadEndToEndFaults, StaleAnswersWaitingInTheLineAreNotTakenForTheInstruments) {
  TempFolder dir;
  const std::string text = CoordinateLines();
  dir.Write("text.txt", text);
  std::size_t records = 0;
  const std::string echo = EchoOf("tqx100", text, &records);
  const Tqx100Upload run = UploadToTqx100(dir, {"--stale", "9", "--nak-first", "2"});
  EXPECT_EQ(run.cli_status, 0) << run.cli_err;
  EXPECT_EQ(run.sim_status, 0) << run.sim_out;
  // If one of the nine stale answers were taken for a real one, the two refusals would no longer
  // match two repeats, or the record count would be off.
  EXPECT_NE(run.sim_out.find("records: " + std::to_string(records) + "\nheaders: 2\nrepeats: 2\n"),
            std::string::npos)
      << run.sim_out;
  EXPECT_EQ(dir.Read("received.txt"), echo);
}

// Noise before the TQX100's answers: the answer read is not ACK, the line goes
// again, and the rest of the noisy answer is not read as the answer to the
// repeat. Noise before every answer lets no line through: the upload ends
// after the limit of refusals instead of repeating for ever.
TEST(UploadEndToEndFaults, NoiseInTheAnswersEitherGetsThroughOrEndsWithAMessage) {
  // The first two values go to --noise-every and --noise-bytes, the third is the exit status
  // expected. {"2", "5", 0} puts five bytes before every second answer and must still get through;
  // {"1", "1", 1} disturbs every answer and must fail.
  struct Case { const char* every; const char* bytes; int status; } cases[] = {
      {"2", "1", 0}, {"3", "2", 0}, {"2", "5", 0}, {"1", "1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "every " << c.every << " bytes " << c.bytes);
    TempFolder dir;
    const std::string text = CoordinateLines();
    dir.Write("text.txt", text);
    const Tqx100Upload run = UploadToTqx100(dir, {"--noise-every", c.every, "--noise-bytes", c.bytes});
    EXPECT_EQ(run.cli_status, c.status) << run.cli_err;
    if (c.status == 0) {
      EXPECT_EQ(run.cli_err, "请先在全站仪上回车,然后在微机上回车!\n通讯结束\n");
      EXPECT_EQ(run.sim_status, 0) << run.sim_out;
      // Repeated lines must not show up twice: the received file equals the plain sequence of
      // records.
      EXPECT_EQ(dir.Read("received.txt"), EchoOf("tqx100", text));
    } else {
      EXPECT_EQ(run.cli_err, "请先在全站仪上回车,然后在微机上回车!\n校验信息不正确\n");
      // Not even the first line was accepted, so there is nothing to echo.
      EXPECT_EQ(run.cli_out, "");
    }
  }
}

TEST(UploadEndToEndFaults, CtrlCStopsTheUploadWithTheEchoSoFarAndNoMoreOnTheLine) {
  std::string reason;
  // The test plays the instrument itself on a pseudo-terminal, so it can hold back an answer at a
  // chosen point.
  auto instrument = PseudoTerminal::Create(&reason);
  ASSERT_TRUE(instrument) << reason;
  TempFolder dir;
  dir.Write("text.txt", "A\r\nB\r\nC\r\n");
  // With a time-out of 60, far beyond the 5 s that Finish allows, only the signal can end the wait
  // for the third answer in time.
  ChildProcess cli(PQV120_CLI, {"upload", "features", (dir / "text.txt"), "--yes", "--protocol",
                                "acknak", "--timeout", "60"},
                   {"PQV120_COM1=" + instrument->SlavePath()});
  // Each line of the TQX200/250 ends in CR LF after its sum byte; the third
  // is never answered.
  auto take_line = [&] {
    std::string line;
    // Reads one byte at a time so that nothing after the CR LF is consumed. If no byte comes
    // within 5 s, it gives back what it has, possibly nothing.
    while (!line.ends_with("\r\n")) {
      std::string byte = instrument->Read(1, 5s);
      if (byte.empty()) break;
      line += byte;
    }
    return line;
  };
  for (int i = 0; i < 2; ++i) {
    ASSERT_FALSE(take_line().empty()) << cli.Err();
    // The ACK byte, which lets the tool go on to the next line.
    instrument->Write("\x06");
  }
  // ReadLine takes off the LF only, so the CR of the echoed record is still there.
  EXPECT_EQ(cli.ReadLine(5s), "/Dh A\r");
  EXPECT_EQ(cli.ReadLine(5s), "/Dh B\r");
  ASSERT_TRUE(take_line().starts_with("/Dh C"));

  // Sent only after the third line has arrived, so the tool is caught while it waits for an
  // answer.
  cli.Signal(SIGINT);
  // SIGINT is 2 on POSIX systems, so the status is 130.
  EXPECT_EQ(cli.Finish(5s), 128 + SIGINT);
  EXPECT_EQ(cli.Out(), "");  // nothing echoed after the two
  EXPECT_EQ(cli.Err(), "请先在全站仪上回车,然后在微机上回车!\n");  // and no progress line off a terminal
  // Nothing may follow on the line after the stop, neither a repeat of C nor another record.
  EXPECT_EQ(instrument->Read(1, 100ms), "");
  EXPECT_TRUE(test::PortFree(instrument->SlavePath()));
}

TEST(UploadEndToEndFaults, ARefusedTextSendsNothingAndExitsWithOne) {
  struct Case { const char* kind; std::string text; std::string says; } cases[] = {
      {"tqx250", "P1,,1,2,3\r\nP\x02" "2,,1,2,3\r\n", "line 2: the name holds the control byte STX (0x02)"},
      {"pqv900", "P1,,1,2,inf\r\n", "line 1: the height is not a finite number (inf)"},
      {"alignment", "A\r\n\x04\r\nB\r\n", "line 2: the line holds the control byte EOT (0x04)"},
      {"tqx100", "", "The text holds no data to upload. Send all the same (the end record only)?\nnothing was sent; --allow-empty"},
      {"features", "\r\n", "The text holds no data to upload"},
  };
  for (const Case& c : cases) {
    std::string reason;
    auto instrument = PseudoTerminal::Create(&reason);
    ASSERT_TRUE(instrument) << reason;
    TempFolder dir;
    dir.Write("text.txt", c.text);
    ChildProcess cli(PQV120_CLI, {"upload", c.kind, (dir / "text.txt"), "--yes"},
                     {"PQV120_COM1=" + instrument->SlavePath()});
    EXPECT_EQ(cli.Finish(5s), 1) << c.kind;
    EXPECT_NE(cli.Err().find(c.says), std::string::npos) << c.kind << ": " << cli.Err();
    EXPECT_EQ(cli.Err().find("请先在全站仪上回车"), std::string::npos) << c.kind;  // no prompt
    EXPECT_EQ(cli.Out(), "") << c.kind;
    EXPECT_EQ(instrument->Read(1, 100ms), "") << c.kind;
  }
}

// A TQX100 upload with nothing to send would send only its end record: the
// tool refuses it (above) unless told beforehand that this is wanted.
TEST(UploadEndToEnd, AllowEmptySendsOnlyTheEndRecordOfAnEmptyTqx100Upload) {
  const std::string end_record = "_" + std::string(127, ' ') + "\r\n";
  for (const char* kind : {"tqx100", "pcode"}) {
    SCOPED_TRACE(kind);
    TempFolder dir;
    dir.Write("text.txt", "nothing to upload\r\n");
    ChildProcess sim(PQV120_SIM, {"upload", "--mode", "1", "--protocol", "none", "-o",
                                  (dir / "received.txt"), "--quiet", "300"});
    const std::string device = sim.ReadLine(5s);
    ASSERT_FALSE(device.empty()) << sim.Err();
    ChildProcess cli(PQV120_CLI, {"upload", kind, (dir / "text.txt"), "--yes", "--allow-empty",
                                  "--protocol", "none", "--delay", "1"},
                     {"PQV120_COM1=" + device});
    EXPECT_EQ(cli.Finish(20s), 0) << cli.Err();
    EXPECT_EQ(cli.Out(), end_record);
    EXPECT_EQ(sim.Finish(5s), 0) << sim.Out() << sim.Err();
    EXPECT_EQ(dir.Read("received.txt"), end_record);
  }
  // Other kinds have nothing of their own to send: still refused.
  TempFolder dir;
  dir.Write("text.txt", "");
  ChildProcess cli(PQV120_CLI, {"upload", "tqx250", (dir / "text.txt"), "--yes", "--allow-empty"});
  EXPECT_EQ(cli.Finish(5s), 1);
  EXPECT_NE(cli.Err().find("The text holds no data to upload; nothing was sent."), std::string::npos) << cli.Err();
}

TEST(UploadEndToEndFaults, UsageErrorsExitWithTwoAndAMissingFileWithOne) {
  // In order: no KIND, a KIND that is only the beginning of a known one, three operands, a delay
  // that is no number, and an unknown option.
  const std::vector<std::string> usage[] = {
      {"upload"},
      {"upload", "tqx"},
      {"upload", "tqx100", "a", "b"},
      {"upload", "tqx100", "--delay", "fast"},
      {"upload", "tqx100", "--bogus"},
  };
  for (const auto& args : usage) {
    ChildProcess cli(PQV120_CLI, args);
    // back() needs at least one argument; each row has "upload" at the least.
    EXPECT_EQ(cli.Finish(5s), 2) << args.back();
    EXPECT_EQ(cli.Out(), "");
  }
  // The command line itself is valid here, so the failure comes from reading the file and gives 1,
  // not 2.
  ChildProcess missing(PQV120_CLI, {"upload", "pcode", "/nonexistent/file", "--yes"});
  EXPECT_EQ(missing.Finish(5s), 1);
  EXPECT_NE(missing.Err().find("/nonexistent/file"), std::string::npos);
}

}  // namespace
}  // namespace pqv
