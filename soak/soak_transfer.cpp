#include "soak/soak_transfer.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "core/testing/child_process.h"
#include "kinds/data_kinds.h"
#include "serial/comm_port_setup.h"
#include "serial/pseudo_terminal.h"
#include "serial/receive_thread.h"
#include "tools/tool_download_source.h"
#include "tools/tool_io.h"
#include "tools/tool_upload_receiver.h"
#include "upload/prepare_upload.h"
#include "upload/send_thread.h"

namespace pqv::soak {
namespace {

using namespace std::chrono_literals;

// Far beyond what any transfer of the soak takes with its time-out of 1 s.
constexpr auto kHangAfter = 10s;
// Between two lines of a protocol None upload: long enough that a line
// dropped after one of them is dropped mid-upload.
constexpr const char* kLineDelayMs = "20";
constexpr std::size_t kBigUploadPoints = 3000;

constexpr char kEnq = '\x05';
constexpr char kAck = '\x06';
constexpr char kNak = '\x15';

// The upload's failure messages: no answer read, no whole answer, a line
// refused for good, a write that failed or could not drain.
const char* const kUploadFailures[] = {"没收到返回信息", "没收到应答信息", "校验信息不正确", kNoticeLineFailed};
const char* const kDownloadFailures[] = {kNoticeReceiveTimeout, kNoticeReceiveFailed};

// The instrument's end of the line.
class Line {
 public:
  explicit Line(std::unique_ptr<PseudoTerminal> pty) : pty_(std::move(pty)), device_(pty_->SlavePath()) {
    probe_ = open(device_.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // Made after the probe's own opening, so that any opening seen is the program's.
    watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ >= 0) inotify_add_watch(watch_, device_.c_str(), IN_OPEN);
  }
  ~Line() {
    Drop();
    if (watch_ >= 0) close(watch_);
  }

  const std::string& Device() const { return device_; }
  void Send(std::string_view bytes) {
    if (pty_) pty_->Write(std::string(bytes));
  }
  // What the program has sent within the time; returns once something came.
  std::string Take(std::chrono::milliseconds within) {
    if (!pty_) return {};
    pollfd p{pty_->MasterFd(), POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(within.count())) <= 0 || !(p.revents & POLLIN)) return {};
    char buffer[1 << 16];
    ssize_t n = read(pty_->MasterFd(), buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
  }
  // Bytes sent that the program has not read yet.
  int Unread() const {
    int n = 0;
    return probe_ >= 0 && ioctl(probe_, FIONREAD, &n) == 0 ? n : 0;
  }
  // Whether the program has opened the port.
  bool OpenedByProgram() {
    alignas(inotify_event) char events[4096];
    while (!opened_ && watch_ >= 0 && read(watch_, events, sizeof events) > 0) opened_ = true;
    return opened_;
  }
  // The cable pulled: the program's end sees the line hang up.
  void Drop() {
    pty_.reset();
    if (probe_ >= 0) close(probe_);
    probe_ = -1;
  }

 private:
  std::unique_ptr<PseudoTerminal> pty_;
  std::string device_;
  int probe_ = -1;
  int watch_ = -1;
  bool opened_ = false;
};

std::string RandomBytes(std::mt19937_64& rng, int size, int excluded) {
  std::string bytes;
  while (static_cast<int>(bytes.size()) < size) {
    int byte = static_cast<int>(rng() % 256);
    if (byte != excluded) bytes += static_cast<char>(byte);
  }
  return bytes;
}

// Bytes that look like answers: ACK above all, NAK, CR, LF and noise.
std::string StaleAnswers(std::mt19937_64& rng, int size) {
  static const char kPool[] = {kAck, kAck, kAck, kNak, '\r', '\n', 'x'};
  std::string bytes;
  for (int i = 0; i < size; ++i) bytes += kPool[rng() % sizeof kPool];
  return bytes;
}

template <std::size_t N>
bool Contains(const std::string& text, const char* const (&any)[N]) {
  return std::any_of(std::begin(any), std::end(any), [&](const char* m) { return text.find(m) != std::string::npos; });
}

struct Run {
  const Plan& plan;
  Line& line;
  std::mt19937_64 rng;
  std::atomic<bool> program_ended = false;
  std::string from_program;  // taken but not yet looked at (downloads)

  // Waits for the program's byte, passing over the others; false when the
  // program ended first.
  bool WaitFor(char byte) {
    for (;;) {
      std::size_t at = from_program.find(byte);
      if (at != std::string::npos) {
        from_program.erase(0, at + 1);
        return true;
      }
      if (program_ended) return false;
      from_program += line.Take(20ms);
    }
  }
  void WaitUntilProgramEnds() {
    while (!program_ended) std::this_thread::sleep_for(5ms);
  }
};

// ---- Download ------------------------------------------------------------

std::string DownloadFile(const Plan& plan) { return std::string(FindDataKind(plan.kind)->example); }

// Sends the data line by line with the plan's fault; *sent gets every byte
// that went out, *ended whether the end byte did.
void PlayDownload(Run& run, const std::string& data, std::string* sent, bool* ended) {
  const Plan& plan = run.plan;
  const char end_byte = DownloadEndByte(static_cast<std::uint16_t>(plan.mode));
  const bool handshake = plan.mode == 1 && plan.ack_nak;
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < data.size();) {
    std::size_t lf = data.find('\n', start);
    std::size_t end = lf == std::string::npos ? data.size() : lf + 1;
    lines.push_back(data.substr(start, end - start));
    start = end;
  }
  const std::size_t at = static_cast<std::size_t>(plan.at) % (lines.size() + 1);

  if (handshake && !run.WaitFor(kEnq)) return;
  for (std::size_t i = 0; i <= lines.size(); ++i) {
    if (i == at) {
      if (plan.fault == Fault::kLineDropped) {
        // Once the program has the port and has read what came: a line
        // pulled before that is a port that cannot be opened, or bytes the
        // hang-up throws away before the program could read them. Bytes on
        // their way into the program's queue do not count as unread yet, so
        // the queue must stay empty for a while.
        for (int empty = 0; empty < 5 && !run.program_ended;) {
          empty = run.line.OpenedByProgram() && run.line.Unread() == 0 ? empty + 1 : 0;
          std::this_thread::sleep_for(5ms);
        }
        run.line.Drop();
        return;
      }
      if (plan.fault == Fault::kStalled) return run.WaitUntilProgramEnds();
      if (plan.fault == Fault::kGarbage) {
        std::string garbage = RandomBytes(run.rng, plan.size, end_byte);
        run.line.Send(garbage);
        *sent += garbage;
      }
    }
    if (i == lines.size()) break;
    run.line.Send(lines[i]);
    *sent += lines[i];
    if (handshake && lines[i].back() == '\n' && !run.WaitFor(kAck)) return;
  }
  run.line.Send(std::string(1, end_byte));
  *ended = true;
}

Outcome JudgeDownload(const Plan& plan, int status, const test::ChildProcess& cli, const std::string& sent,
                      bool ended) {
  const std::string expected = sim::ReceivedTextOfInstrumentBytes(plan.mode, sent);
  const bool must_fail = plan.fault == Fault::kLineDropped || plan.fault == Fault::kStalled;
  if (status == -1) return {Verdict::kHang, "no end after " + std::to_string(kHangAfter.count()) + " s"};
  if ((status == 0 || status == 1) && cli.Out() != expected)
    return {Verdict::kBytesLost, std::to_string(cli.Out().size()) + " bytes in the window of " +
                                     std::to_string(expected.size()) + " sent, exit " + std::to_string(status) +
                                     ": " + cli.Err()};
  if (status == 0) {
    if (must_fail || !ended) return {Verdict::kFalseSuccess, "exit 0 without the end byte"};
    return {};
  }
  if (status == 1 && Contains(cli.Err(), kDownloadFailures) && !must_fail && ended)
    return {Verdict::kWrongMessage, "failed although the end byte came: " + cli.Err()};
  if (status == 1 && Contains(cli.Err(), kDownloadFailures)) return {};
  return {Verdict::kWrongMessage, "exit " + std::to_string(status) + ": " + cli.Err()};
}

// ---- Upload --------------------------------------------------------------

std::string UploadFile(const Plan& plan) { return std::string(FindUploadKind(plan.kind)->example); }

// The coordinate uploads, which read ORTIQ lines as the conversions write them.
bool ReadsOrtiqLines(const UploadKind& kind) { return kind.example == FindDataKind("ortiq")->example; }

std::string BigOrtiqText() {
  std::string text;
  for (std::size_t i = 1; i <= kBigUploadPoints; ++i) {
    text += "P" + std::to_string(i) + ",code," + std::to_string(3500 + i % 97) + ".125," +
            std::to_string(4800 + i % 89) + ".250," + std::to_string(40 + i % 13) + ".500\r\n";
  }
  return text;
}

// Reads and answers as the instrument does, with the plan's fault; after the
// program ends, takes what is left in the line.
void PlayUpload(Run& run, UploadReceiver& receiver, int lines_to_come) {
  const Plan& plan = run.plan;
  const int at = 1 + plan.at % std::max(1, lines_to_come - 1);
  bool garbage_sent = false;
  while (!run.program_ended) {
    std::string bytes = run.line.Take(20ms);
    if (bytes.empty()) continue;
    std::string answer = receiver.Take(bytes);
    const int lines = receiver.Summary().lines;
    if (plan.fault == Fault::kLineDropped && lines >= at) return run.line.Drop();
    if (plan.fault == Fault::kStalled && lines >= at) {
      run.WaitUntilProgramEnds();
      break;
    }
    run.line.Send(answer);
    if (plan.fault == Fault::kGarbage && !garbage_sent && lines >= at) {
      run.line.Send(RandomBytes(run.rng, plan.size, -1));
      garbage_sent = true;
    }
  }
  for (std::string rest; !(rest = run.line.Take(50ms)).empty();) receiver.Take(rest);
}

Outcome JudgeUpload(const Plan& plan, int status, const test::ChildProcess& cli, const UploadReceiver& receiver,
                    const std::vector<std::string>& expected) {
  const std::vector<std::string>& got = receiver.Records();
  const bool whole = got == expected && (plan.mode == 2 || receiver.EndMarkerSeen());
  const bool prefix = got.size() <= expected.size() && std::equal(got.begin(), got.end(), expected.begin());
  const bool answered = plan.ack_nak && plan.mode != 3;
  // The TQX200/250 does not take a refused line again: its upload cannot succeed.
  const bool refused_for_good = answered && plan.mode == 2 &&
                                (plan.fault == Fault::kNakBurst || plan.fault == Fault::kStaleBytes);
  const bool must_fail = plan.fault == Fault::kLineDropped || refused_for_good ||
                         (plan.fault == Fault::kStalled && answered);
  const bool must_succeed = plan.fault == Fault::kNone ||
                            (!answered && (plan.fault == Fault::kGarbage || plan.fault == Fault::kStaleBytes)) ||
                            (answered && plan.mode == 1 && plan.fault == Fault::kNakBurst);
  const std::string counts = std::to_string(got.size()) + " of " + std::to_string(expected.size()) +
                             " records taken, " + std::to_string(receiver.Summary().repeats) + " repeats";
  if (status == -1) return {Verdict::kHang, "no end after " + std::to_string(kHangAfter.count()) + " s; " + counts};
  if (status == 0) {
    if (!whole || must_fail) return {Verdict::kFalseSuccess, "exit 0, " + counts};
    if (cli.Err().find("通讯结束") == std::string::npos) return {Verdict::kWrongMessage, "exit 0 without 通讯结束"};
    return {};
  }
  if (status != 1 || !Contains(cli.Err(), kUploadFailures))
    return {Verdict::kWrongMessage, "exit " + std::to_string(status) + ": " + cli.Err()};
  if (!prefix) return {Verdict::kWrongRecords, counts + ", not the upload's first ones"};
  if (must_succeed) return {Verdict::kWrongMessage, "failed without cause: " + cli.Err() + counts};
  return {};
}

}  // namespace

const char* VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::kOk: return "OK";
    case Verdict::kHang: return "hang";
    case Verdict::kFalseSuccess: return "false success";
    case Verdict::kBytesLost: return "bytes lost";
    case Verdict::kWrongRecords: return "wrong records";
    case Verdict::kWrongMessage: return "wrong message";
  }
  return "?";
}

std::string Plan::Describe() const {
  static const char* const kFaults[] = {"no fault", "line dropped", "stalled", "garbage",
                                        "NAK burst", "short answer", "stale bytes"};
  std::string text = (upload ? "upload " : "download ") + kind + " mode " + std::to_string(mode);
  text += ack_nak ? " acknak, " : " none, ";
  text += kFaults[static_cast<int>(fault)];
  text += " (at " + std::to_string(at) + ", size " + std::to_string(size) + (big ? ", big" : "") + ")";
  return text;
}

Plan PlanTransfer(std::uint64_t seed, std::uint64_t index) {
  std::seed_seq sequence{seed, index};
  std::mt19937_64 rng(sequence);
  Plan plan;
  plan.seed = rng();
  plan.upload = rng() % 2;
  if (plan.upload) {
    const UploadKind& kind = UploadKinds()[rng() % UploadKinds().size()];
    plan.kind = kind.name;
    plan.mode = kind.mode;
    plan.ack_nak = plan.mode != 3 && rng() % 2;
  } else {
    std::vector<const DataKind*> downloads;
    for (const DataKind& kind : DataKinds()) {
      if (kind.mode != 0) downloads.push_back(&kind);
    }
    const DataKind& kind = *downloads[rng() % downloads.size()];
    plan.kind = kind.name;
    plan.mode = kind.mode;
    plan.ack_nak = plan.mode == 1 && rng() % 2;
  }
  std::vector<Fault> faults = {Fault::kNone, Fault::kLineDropped, Fault::kStalled, Fault::kGarbage,
                               Fault::kStaleBytes};
  if (plan.upload && plan.ack_nak) faults.insert(faults.end(), {Fault::kNakBurst, Fault::kShortAnswer});
  plan.fault = faults[rng() % faults.size()];
  plan.at = static_cast<int>(rng() % 1000);
  // Bursts of every length, the short ones more often.
  plan.size = 1 + static_cast<int>(rng() % 2 ? rng() % 8 : rng() % 512);
  if (plan.fault == Fault::kNakBurst) plan.size = 1 + static_cast<int>(rng() % 6);
  plan.big = plan.upload && plan.fault == Fault::kStalled && !plan.ack_nak &&
             ReadsOrtiqLines(*FindUploadKind(plan.kind)) && rng() % 2;
  return plan;
}

namespace {

// Held while a line is made and while a program is started: a program started
// by another transfer in between would inherit the line's master descriptor,
// and the line would not hang up when the soak drops it.
std::mutex descriptors;

std::unique_ptr<test::ChildProcess> Start(const Tools& tools, const std::vector<std::string>& args,
                                          const std::vector<std::string>& env) {
  std::lock_guard lock(descriptors);
  return std::make_unique<test::ChildProcess>(tools.cli, args, env);
}

}  // namespace

Outcome RunTransfer(const Plan& plan, const Tools& tools) {
  std::string reason;
  std::unique_ptr<PseudoTerminal> pty;
  {
    std::lock_guard lock(descriptors);
    pty = PseudoTerminal::Create(&reason);
    if (pty) fcntl(pty->MasterFd(), F_SETFD, FD_CLOEXEC);
  }
  if (!pty) return {Verdict::kWrongMessage, "soak: " + reason};
  Line line(std::move(pty));
  const std::string device = line.Device();
  Run run{plan, line, std::mt19937_64(plan.seed), false, {}};

  const std::string folder = tools.scratch + "/" + std::to_string(plan.seed);
  mkdir(folder.c_str(), 0700);
  std::vector<std::string> env = {"PQV120_COM1=" + device, "XDG_CONFIG_HOME=" + folder, "XDG_DATA_HOME=" + folder};
  std::vector<std::string> args;
  const std::string protocol = plan.ack_nak ? "acknak" : "none";

  std::string stale;
  if (plan.fault == Fault::kStaleBytes) {
    stale = plan.upload ? StaleAnswers(run.rng, plan.size)
                        : RandomBytes(run.rng, plan.size, DownloadEndByte(static_cast<std::uint16_t>(plan.mode)));
    line.Send(stale);
  }

  if (!plan.upload) {
    std::string data, warning, error;
    if (!sim::LoadDownloadSource(tools.examples + "/" + DownloadFile(plan), plan.mode, true, &data, &warning, &error))
      return {Verdict::kWrongMessage, "soak: " + error};
    args = {"download", "--mode", std::to_string(plan.mode), "--yes", "--protocol", protocol, "--timeout", "1"};
    std::unique_ptr<test::ChildProcess> cli = Start(tools, args, env);
    std::string sent = stale;
    bool ended = false;
    std::thread instrument([&] { PlayDownload(run, data, &sent, &ended); });
    const int status = cli->Finish(kHangAfter);
    run.program_ended = true;
    instrument.join();
    return JudgeDownload(plan, status, *cli, sent, ended);
  }

  std::string text, error;
  if (plan.big) {
    text = BigOrtiqText();
  } else if (!cli::ReadAllBytes(tools.examples + "/" + UploadFile(plan), &text, &error)) {
    return {Verdict::kWrongMessage, "soak: " + error};
  }
  const std::string file = folder + "/upload.txt";
  std::ofstream(file, std::ios::binary) << text;
  const UploadJob job = PrepareUpload(FindUploadKind(plan.kind)->build, text).job;
  std::vector<std::string> expected;
  for (std::string_view record : RecordsToSend(job.buffer)) expected.emplace_back(record);
  const int lines_to_come = static_cast<int>(expected.size()) + (job.mode == 1 && job.header_flag ? 2 : 0);

  UploadReceiverOptions options;
  options.mode = plan.mode;
  options.ack_nak = plan.ack_nak;
  if (plan.fault == Fault::kNakBurst) options.nak_first = plan.size;
  if (plan.fault == Fault::kStaleBytes) options.nak_first = 1;  // a stray ACK must not pass for its answer
  if (plan.fault == Fault::kShortAnswer) options.short_answer = 1 + plan.at % lines_to_come;
  UploadReceiver receiver(options);

  args = {"upload", plan.kind, file, "--yes", "--protocol", protocol, "--timeout", "1",
          "--delay", plan.big ? "0" : kLineDelayMs};
  std::unique_ptr<test::ChildProcess> cli = Start(tools, args, env);
  std::thread instrument([&] { PlayUpload(run, receiver, lines_to_come); });
  const int status = cli->Finish(kHangAfter);
  run.program_ended = true;
  instrument.join();
  return JudgeUpload(plan, status, *cli, receiver, expected);
}

}  // namespace pqv::soak
