// pqv120-sim download: the instrument's side of a download. Sends a file's
// lines as a TQX100 (mode 1), TQX200/250 (mode 2) or PQV900 (mode 3) sends its
// stored data, then the mode's end byte.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/wire_bytes.h"
#include "serial/receive_thread.h"
#include "tools/sim_commands.h"
#include "tools/tool_download_source.h"
#include "tools/tool_signal_stop.h"
#include "tools/sim_line.h"
#include "tools/sim_modes.h"

namespace pqv::sim {
namespace {

// The text is a template: RunSimDownload passes it through WithModes before use, so %1 and %2 must
// stay in it.
constexpr const char* kUsage =
    "Usage: pqv120-sim download --mode %1 [--protocol none|acknak] [--link PATH] [--baud B]\n"
    "                           [--as-received] FILE\n"
    "\n"
    "Plays an instrument that sends FILE's lines to the program, then the end byte\n"
    "of the mode (EOT for 1 and 3, ETX for 2). Prints the device to open as the\n"
    "serial port (for instance through PQV120_COM1) and waits there.\n"
    "\n"
    "  --mode MODE                %2\n"
    "  --protocol none|acknak     mode 1 with acknak: wait for ENQ, then for ACK after\n"
    "                             every line (default none: send at once)\n"
    "  --link PATH                also make a symbolic link PATH to the device\n"
    "  --baud B                   take as long as a line of B baud would (default: no pacing)\n"
    "  --as-received              FILE is what the program's window holds after the download\n"
    "                             (as in examples/): in mode 1 the LF the program adds at the\n"
    "                             start of every line after the first is not sent\n";

// Filled by ParseOptions and only read afterwards. Mode 0 stands for "not given" and is refused at
// the end of parsing; baud 0 means no pacing.
struct Options {
  int mode = 0;
  bool ack_nak = false;
  std::string link;
  std::uint32_t baud = 0;
  bool as_received = false;
  std::string file;
};

// Returns an empty string when the options are good, else the error.
std::string ParseOptions(const Args& args, Options* options) {
  // Options and FILE may come in any order, and a repeated option overwrites the earlier value.
  // The first error ends the parsing.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool has_value = i + 1 < args.size();
    if (arg == "--as-received") {
      options->as_received = true;
    } else if (arg == "--mode" || arg == "--protocol" || arg == "--link" || arg == "--baud") {
      if (!has_value) return arg + " needs a value";
      // Steps past the value, so the loop does not look at it again as an option or as FILE.
      const std::string& value = args[++i];
      if (arg == "--mode") {
        if (std::string error = TakeMode(value, &options->mode); !error.empty()) return error;
      } else if (arg == "--protocol") {
        if (value != "none" && value != "acknak") return "--protocol: '" + value + "' is not none or acknak";
        options->ack_nak = value == "acknak";
      } else if (arg == "--link") {
        options->link = value;
      } else {
        if (!ParseBaud(value, &options->baud)) return "--baud: '" + value + "' is not a baud rate";
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short to get here and is taken as a file name.
      return "unknown option '" + arg + "'";
    } else if (options->file.empty()) {
      options->file = arg;
    } else {
      return "more than one FILE";
    }
  }
  // Checked after the loop, since either may be the last argument.
  if (options->mode == 0) return "--mode is missing";
  if (options->file.empty()) return "FILE is missing";
  return "";
}

// Sends the lines as the instrument does. False when stopped.
bool SendLines(SimLine& line, const std::string& data, const Options& options) {
  using wire::kAck;
  using wire::kEnq;
  // In modes 2 and 3 acknak is accepted but has no effect: the lines go out without waiting.
  const bool handshake = options.mode == 1 && options.ack_nak;
  if (handshake && !line.WaitFor(kEnq)) return false;
  std::size_t start = 0;
  while (start < data.size()) {
    std::size_t lf = data.find('\n', start);
    // The LF belongs to its line. For "A,1\r\nC" the LF is at 4, so the first send is 5 bytes; the
    // second search finds none and sends the remaining "C".
    std::size_t end = lf == std::string::npos ? data.size() : lf + 1;
    if (!line.Send(data.substr(start, end - start))) return false;
    // An unfinished last line gets no ACK wait, but a last line that ends with LF does, before the
    // end byte goes out.
    if (handshake && lf != std::string::npos && !line.WaitFor(kAck)) return false;
    start = end;
  }
  // Sent for empty data too, where the loop above does not run at all.
  const char end_byte = DownloadEndByte(static_cast<std::uint16_t>(options.mode));
  // The caller releases the line soon after this returns, so success also requires WaitUntilRead
  // to succeed.
  return line.Send(std::string(1, end_byte)) && line.WaitUntilRead();
}

}  // namespace

int RunSimDownload(const Args& args) {
  Options options;
  const auto opened =
      tool::OpenSubCommand("pqv120-sim download", WithModes(kUsage).c_str(), args,
                           [&] { return ParseOptions(args, &options); });
  // A value here is the finished exit code, and nothing is loaded or opened.
  if (opened) return *opened;
  std::string error;

  // Loaded before the line is opened, so a file that can't be used ends the command before there
  // is a device.
  std::string data;
  if (!LoadDownloadSourceFor("pqv120-sim download", options.file, options.mode, options.as_received, &data)) {
    return 1;
  }

  // Declared before the line, which is opened with it, so it is destroyed after the line. The
  // signal handling below shares it.
  CancelToken cancel;
  std::unique_ptr<SimLine> line = SimLine::Open(options.link, options.baud, cancel, &error);
  if (!line) {
    std::fprintf(stderr, "pqv120-sim download: %s\n", error.c_str());
    return 1;
  }
  bool sent = false;
  int signal = cli::RunStoppableBySignal(cancel, [] {}, [&] { sent = SendLines(*line, data, options); });
  if (!sent) {
    std::fprintf(stderr, "pqv120-sim download: stopped before the end of the download\n");
    // A stop by signal gives the shell's usual code, such as 130 for SIGINT (2); other failures
    // give 1. A signal that comes once everything is sent still leaves exit code 0.
    return signal ? 128 + signal : 1;
  }
  return 0;
}

}  // namespace pqv::sim
