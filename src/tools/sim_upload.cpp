// pqv120-sim upload: the instrument's side of an upload. Receives the lines a
// TQX100 (mode 1), TQX200/250 (mode 2) or PQV900 (mode 3) is sent, checks and
// answers them as the instrument does, and reports what came.
#include <chrono>
#include <cstdio>
#include <string>

#include "core/output_target.h"
#include "tools/sim_commands.h"
#include "tools/sim_line.h"
#include "tools/sim_modes.h"
#include "tools/tool_signal_stop.h"
#include "tools/tool_upload_receiver.h"
#include "tools/tool_upload_report.h"

namespace pqv::sim {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// WithModes fills in %1 and %2 before the text is used, so this constant is a template and is not
// to be printed as it stands.
constexpr const char* kUsage =
    "Usage: pqv120-sim upload --mode %1 [--protocol none|acknak] [-o FILE] [--link PATH] [--baud B]\n"
    "                         [--quiet MS] [--nak-first K] [--short-answer N] [--silent-after N]\n"
    "                         [--stall-after N] [--drop-after N] [--stale N]\n"
    "                         [--noise-every N [--noise-bytes L]]\n"
    "\n"
    "Plays an instrument that receives an upload. Prints the device to open as the\n"
    "serial port (for instance through PQV120_COM1), checks every line's framing,\n"
    "sequence digit and XOR check (mode 1) or sum byte (mode 2 with acknak), answers\n"
    "ACK or NAK when the protocol asks for it, and at the end prints a summary.\n"
    "The upload ends at the end marker of modes 1 and 3; mode 2 has none, so it\n"
    "ends when the line has been quiet for MS milliseconds after the first byte.\n"
    "\n"
    "  --mode MODE                %2\n"
    "  --protocol none|acknak     answer every line (modes 1 and 2; default none)\n"
    "  -o, --output FILE          write the records accepted here, each with CR LF (beside\n"
    "                             FILE, then moved into its place; a folder, a device or\n"
    "                             a read-only file is refused before the line opens)\n"
    "  --link PATH                also make a symbolic link PATH to the device\n"
    "  --baud B                   send the answers at the pace of a line of B baud\n"
    "                             (default: at once)\n"
    "  --quiet MS                 end after this much silence (default 2000)\n"
    "  --nak-first K              refuse the first K lines, sound or not\n"
    "  --short-answer N           answer line N with too few bytes\n"
    "  --silent-after N           after N lines answer and take nothing more\n"
    "  --stall-after N            after N lines read nothing more, with the line's queue\n"
    "                             towards the instrument full (as flow control held);\n"
    "                             ends when the program closes the port\n"
    "  --drop-after N             after N lines hang up the line (the cable is pulled)\n"
    "  --stale N                  N bytes of answers (ACK CR LF ...) wait in the line\n"
    "                             before the program opens it\n"
    "  --noise-every N            put noise before every N-th answer: bytes a noisy line\n"
    "                             makes (CR, LF, NAK, NUL, ...), never an ACK; a TQX100\n"
    "                             line sent again after its ACK is acknowledged again\n"
    "                             and kept once, as its sequence digit tells\n"
    "  --noise-bytes L            how many bytes of noise each time (default 1)\n"
    "\n"
    "Exit status: 0 when the whole upload came sound (and in modes 1 and 3 with its\n"
    "end marker), 1 otherwise, 2 for a usage error, 128 + the signal when stopped.\n";

// What the command line asks for, with the defaults used when an option is absent. The line faults
// use -1 for never because 0 is a real request: --drop-after 0 hangs up before a single byte is
// read. ParseCount takes no minus sign, so a user cannot enter -1.
struct Options {
  UploadReceiverOptions receiver;
  std::string output;
  std::string link;
  std::uint32_t baud = 0;
  int quiet_ms = 2000;
  int stall_after = -1;  // -1 never
  int drop_after = -1;   // -1 never
  int stale = 0;
};

// Takes decimal digits only: no sign, no blanks, no empty text. The limit of nine digits keeps the
// largest value, 999999999, inside a 32-bit int, so the sum below cannot overflow. On failure
// *value is left as it was.
bool ParseCount(const std::string& text, int* value) {
  if (text.empty() || text.size() > 9) return false;
  int result = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    // "250" builds up as 2, 25, 250; leading zeros do no harm, "007" gives 7.
    result = result * 10 + (c - '0');
  }
  *value = result;
  return true;
}

// Returns an empty string when all is well, otherwise the message for the user; *options may then
// be partly filled. Every option takes a value, so the arguments are read in pairs, and an option
// given twice keeps the later value. The value is taken whatever it looks like: "-o --quiet" names
// a file called --quiet.
std::string ParseOptions(const Args& args, Options* options) {
  int mode = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    static const char* const kOptions[] = {"--mode", "--protocol", "-o", "--output", "--link",
                                           "--quiet", "--nak-first", "--short-answer", "--silent-after",
                                           "--stall-after", "--drop-after", "--stale", "--noise-every",
                                           "--noise-bytes", "--baud"};
    bool known = false;
    // The name is checked before the value is looked for, so a stray last word is reported as
    // unknown and not as lacking a value.
    for (const char* option : kOptions) known = known || arg == option;
    if (!known) return "unknown argument '" + arg + "'";
    if (i + 1 >= args.size()) return arg + " needs a value";
    const std::string& value = args[i + 1];
    int count = 0;
    // Tried on every value, but the result counts only in the last branch, where the options that
    // take a number end up.
    bool counted = ParseCount(value, &count);
    if (arg == "--mode") {
      if (std::string error = TakeMode(value, &mode); !error.empty()) return error;
    } else if (arg == "--protocol") {
      if (value != "none" && value != "acknak") return "--protocol: '" + value + "' is not none or acknak";
      options->receiver.ack_nak = value == "acknak";
    } else if (arg == "-o" || arg == "--output") {
      options->output = value;
    } else if (arg == "--link") {
      options->link = value;
    } else if (arg == "--baud") {
      if (!ParseBaud(value, &options->baud)) return "--baud: '" + value + "' is not a baud rate";
    } else {
      if (!counted) return arg + ": '" + value + "' is not a whole number";
      if (arg == "--quiet") options->quiet_ms = count;
      if (arg == "--nak-first") options->receiver.nak_first = count;
      if (arg == "--short-answer") options->receiver.short_answer = count;
      if (arg == "--silent-after") options->receiver.silent_after = count;
      if (arg == "--stall-after") options->stall_after = count;
      if (arg == "--drop-after") options->drop_after = count;
      if (arg == "--stale") options->stale = count;
      if (arg == "--noise-every") options->receiver.noise_every = count;
      if (arg == "--noise-bytes") options->receiver.noise_bytes = count;
    }
    // Steps over the value; the loop's own step then moves to the next option.
    ++i;
  }
  // 0 stands for not given, as mode starts with it.
  if (mode == 0) return "--mode is missing";
  options->receiver.mode = mode;
  return "";
}

// How the reception ended. It chooses both the last line of the summary and the exit status.
enum class End { kEndMarker, kQuiet, kStopped, kStalled, kDropped };

// Stops reading until the program closes the port (or a stop).
End Stall(SimLine& line, CancelToken& cancel) {
  line.Stall();
  // A close is looked for after each wait of 50 ms. Other port events are passed over, and when
  // the wait reports a stop the loop ends with kStopped.
  while (cancel.Sleep(50ms)) {
    for (SimLine::PortEvent event : line.TakePortEvents()) {
      if (event == SimLine::PortEvent::kClosed) return End::kStalled;
    }
  }
  return End::kStopped;
}

// Takes bytes until the end marker, the quiet time after the first byte, the
// line fault of the options, or a stop.
End Receive(SimLine& line, UploadReceiver& receiver, const Options& options, CancelToken& cancel) {
  // Until the first byte has come silence does not count, so the program may take as long as it
  // likes to open the port and begin.
  bool started = false;
  Clock::time_point last_byte;
  while (!cancel.Cancelled()) {
    // Counted afresh before each byte, so a fault starts right after the answer to its line has
    // been sent. If both faults are due at the same count, the hang-up wins.
    const int lines = receiver.Summary().lines;
    if (options.drop_after >= 0 && lines >= options.drop_after) {
      line.HangUp();
      return End::kDropped;
    }
    if (options.stall_after >= 0 && lines >= options.stall_after) return Stall(line, cancel);
    // One byte at a time, so that nothing beyond the end marker or the line that starts a fault is
    // taken. The limit of 100 ms brings the loop back to check for a stop and for the quiet time,
    // which is therefore noticed a little late: with --quiet 250, at about 300 ms.
    std::string byte = line.Receive(1, 100ms);
    if (byte.empty()) {
      if (started && Clock::now() - last_byte >= std::chrono::milliseconds(options.quiet_ms)) return End::kQuiet;
      continue;
    }
    started = true;
    last_byte = Clock::now();
    std::string answer = receiver.Take(byte);
    // Sent before the end marker is checked, so that an answer to the last line still goes out.
    if (!answer.empty()) line.Send(answer);
    if (receiver.EndMarkerSeen()) return End::kEndMarker;
  }
  return End::kStopped;
}

void PrintSummary(const UploadReceiver& receiver, End end) {
  const char* how = "stopped";
  switch (end) {
    case End::kEndMarker: how = "end marker"; break;
    case End::kQuiet: how = "quiet line"; break;
    case End::kStalled: how = "program closed the stalled line"; break;
    case End::kDropped: how = "line dropped"; break;
    case End::kStopped: break;
  }
  std::fputs(UploadSummaryText(receiver, how).c_str(), stdout);
  std::fflush(stdout);
}

// Answers that wait in the line before the program has sent anything.
std::string StaleAnswers(int size) {
  std::string bytes;
  // Repeats ACK CR LF and cuts it at the size asked for: 4 gives ACK CR LF ACK, 0 gives nothing.
  for (int i = 0; i < size; ++i) bytes += "\x06\r\n"[i % 3];
  return bytes;
}

}  // namespace

// Runs in a fixed order: options, output check, line, reception, report, records. The first three
// can end the run before any upload is received; after that the summary is printed however the
// upload ended.
int RunSimUpload(const Args& args) {
  Options options;
  const auto opened =
      tool::OpenSubCommand("pqv120-sim upload", WithModes(kUsage).c_str(), args,
                           [&] { return ParseOptions(args, &options); });
  // A value here is already the exit status, and nothing more is to be done.
  if (opened) return *opened;
  std::string error;

  // Checked before the line opens; written once the upload has ended.
  OutputTarget records_target;
  // Failing here means that no device has been offered yet, so no program can start an upload
  // whose records have nowhere to go.
  if (!options.output.empty() && !PlanOutputFile(options.output, ".txt", &records_target, &error)) {
    std::fprintf(stderr, "pqv120-sim upload: %s\n", error.c_str());
    return 1;
  }

  // Declared before the line that is opened with it, so it is destroyed after the line.
  CancelToken cancel;
  std::unique_ptr<SimLine> line = SimLine::Open(options.link, options.baud, cancel, &error);
  if (!line) {
    std::fprintf(stderr, "pqv120-sim upload: %s\n", error.c_str());
    return 1;
  }

  UploadReceiver receiver(options.receiver);
  line->Send(StaleAnswers(options.stale));
  End end = End::kStopped;
  // Receive and Stall watch the token themselves, so the first callback has nothing to do. The
  // result is the signal number, or 0 without one.
  int signal = cli::RunStoppableBySignal(cancel, [] {}, [&] {
    end = Receive(*line, receiver, options, cancel);
  });

  for (const std::string& text : receiver.Errors()) std::fprintf(stderr, "pqv120-sim upload: %s\n", text.c_str());
  PrintSummary(receiver, end);
  // Also done after a quiet end, a fault or a signal: the file then holds the records accepted so
  // far. A failed write gives status 1 even when a signal stopped the run.
  if (!options.output.empty() && !WriteUploadRecords(options.output, receiver.Records(), &error)) {
    std::fprintf(stderr, "pqv120-sim upload: %s\n", error.c_str());
    return 1;
  }
  if (signal) return 128 + signal;
  // Silence is a proper end in mode 2 only; in modes 1 and 3 it means that the end marker never
  // came. A good end is still not enough: a line refused for a bad check makes the status 1, even
  // if it was sent again and accepted.
  bool ended_well = end == End::kEndMarker || (options.receiver.mode == 2 && end == End::kQuiet);
  return ended_well && receiver.AllTaken() ? 0 : 1;
}

}  // namespace pqv::sim
