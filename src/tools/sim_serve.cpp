// pqv120-sim serve: an instrument that stays on the line for one transfer
// after another, as someone trying the program uses it: it offers its
// download each time the program opens the port, and takes an upload when the
// program sends one instead.
//
// Nothing on the line tells a download from an upload before the user has
// answered the program's prompt, and in a download the program then only
// reads. So the instrument sends its data as soon as the program has opened
// the port: the bytes wait in the device until the program reads them after
// its prompt. When the program sends instead, it is an upload: whatever still
// waits unread is taken back, and the upload is received. The system reports
// every opening and closing of the device, which shows when a transfer
// begins and ends. A TQX100 under Ack/Nak waits for the program's ENQ before
// it sends, as the real one does.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/wire_bytes.h"
#include "serial/receive_thread.h"
#include "tools/sim_commands.h"
#include "tools/tool_download_source.h"
#include "tools/tool_port_holders.h"
#include "tools/tool_signal_stop.h"
#include "tools/sim_line.h"
#include "tools/sim_modes.h"
#include "tools/tool_upload_receiver.h"
#include "tools/tool_upload_report.h"

namespace pqv::sim {
namespace {

using namespace std::chrono_literals;

using wire::kAck;
using wire::kEnq;
using wire::kStx;

constexpr const char* kUsage =
    "Usage: pqv120-sim serve --mode %1 [--protocol none|acknak] [--download FILE [--as-received]]\n"
    "                        [--link PATH] [--output-dir DIR] [--baud B]\n"
    "\n"
    "Plays an instrument for one transfer after another until it is stopped\n"
    "(Ctrl+C). Prints the device to open as the serial port (for instance through\n"
    "PQV120_COM1), then one report for each transfer.\n"
    "\n"
    "Each time the program opens the port the instrument sends FILE's lines and the\n"
    "end byte of the mode at once; they wait in the line until the program reads\n"
    "them after its prompt. (A TQX100 under acknak waits for the program's ENQ and\n"
    "for ACK after every line instead.) When the program sends, it is an upload:\n"
    "the download not yet read is taken back, and the upload is received, checked\n"
    "and answered as `pqv120-sim upload` does: as a TQX100 upload when it begins\n"
    "with STX, else in mode 2 (TQX200/250), or 3 with --mode 3. The upload ends at\n"
    "its end marker (an EOT line also in mode 2: an alignment upload's) or when the\n"
    "port closes; \"ended by\" says which, and whether the program closed the port\n"
    "or was killed with it open.\n"
    "\n"
    "  --mode MODE                %2\n"
    "  --protocol none|acknak     the instrument's protocol (default none); acknak with\n"
    "                             a download needs mode 1, since an acknak upload in mode 2\n"
    "                             would read a waiting download as its answer\n"
    "  --download FILE            what the instrument holds (default: nothing to send)\n"
    "  --as-received              FILE is what the program's window holds after the download\n"
    "                             (as in examples/): in mode 1 the LF the program adds at the\n"
    "                             start of every line after the first is not sent\n"
    "  --link PATH                also make a symbolic link PATH to the device\n"
    "  --output-dir DIR           write the records of upload N to DIR/upload-N.txt\n"
    "  --baud B                   send the download and the answers at the pace of a line\n"
    "                             of B baud, ten bit times a byte (default: at once)\n";

struct Options {
  int mode = 0;
  bool ack_nak = false;
  std::string download;
  bool as_received = false;
  std::string link;
  std::string output_dir;
  std::uint32_t baud = 0;
};

std::string ParseOptions(const Args& args, Options* options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--as-received") {
      options->as_received = true;
      continue;
    }
    if (arg != "--mode" && arg != "--protocol" && arg != "--download" && arg != "--link" &&
        arg != "--output-dir" && arg != "--baud") {
      return "unknown argument '" + arg + "'";
    }
    if (i + 1 >= args.size()) return arg + " needs a value";
    const std::string& value = args[++i];
    if (arg == "--mode") {
      if (std::string error = TakeMode(value, &options->mode); !error.empty()) return error;
    } else if (arg == "--protocol") {
      if (value != "none" && value != "acknak") return "--protocol: '" + value + "' is not none or acknak";
      options->ack_nak = value == "acknak";
    } else if (arg == "--download") {
      options->download = value;
    } else if (arg == "--link") {
      options->link = value;
    } else if (arg == "--baud") {
      if (!ParseBaud(value, &options->baud)) return "--baud: '" + value + "' is not a baud rate";
    } else {
      options->output_dir = value;
    }
  }
  if (options->mode == 0) return "--mode is missing";
  if (options->as_received && options->download.empty()) return "--as-received needs --download";
  if (options->ack_nak && options->mode != 1 && !options->download.empty()) {
    return "--protocol acknak with --download needs --mode 1: in mode 2 the program's acknak upload "
           "reads its answers from the line, where the download would be waiting";
  }
  return "";
}

// The instrument's download in the pieces it sends them in: all at once, or
// under the TQX100 handshake one line after ENQ and each further one after
// the ACK of the line before.
class DownloadOffer {
 public:
  DownloadOffer(const std::string& bytes, int mode, bool handshake) : handshake_(handshake) {
    const char end_byte = DownloadEndByte(static_cast<std::uint16_t>(mode));
    std::size_t start = 0;
    if (handshake) {
      for (std::size_t lf; (lf = bytes.find('\n', start)) != std::string::npos; start = lf + 1) {
        pieces_.push_back(bytes.substr(start, lf + 1 - start));
        ++lines_;
      }
    } else {
      for (char byte : bytes) lines_ += byte == '\n';
    }
    pieces_.push_back(bytes.substr(start) + end_byte);
    released_ = handshake ? 0 : 1;
  }

  bool Handshake() const { return handshake_; }
  bool Started() const { return released_ > 0; }
  bool AllSent() const { return next_ == pieces_.size(); }
  int Lines() const { return lines_; }

  // A byte from the program: under the handshake ENQ starts the download and
  // ACK lets the next line go; other bytes are passed over.
  void Take(char byte) {
    if (!handshake_) return;
    if (byte == kEnq && released_ == 0) released_ = 1;
    if (byte == kAck && released_ > 0 && next_ == released_ && released_ < pieces_.size()) ++released_;
  }

  // Writes what may go now, as far as the line has room.
  void Pump(SimLine& line) {
    while (next_ < released_) {
      const std::string& piece = pieces_[next_];
      offset_ += line.SendWhatFits(std::string_view(piece).substr(offset_));
      if (offset_ < piece.size()) return;
      ++next_;
      offset_ = 0;
    }
  }

 private:
  bool handshake_;
  std::vector<std::string> pieces_;
  std::size_t released_ = 0;  // pieces that may be sent
  std::size_t next_ = 0;      // the piece being sent
  std::size_t offset_ = 0;    // bytes of it sent
  int lines_ = 0;
};

// One transfer: from the program's opening of the port to its closing.
class Transfer {
 public:
  Transfer(int number, SimLine& line, const Options& options, const std::string* download)
      : number_(number), line_(line), options_(options), holders_(ProcessesHolding(line.Device())) {
    if (download) download_.emplace(*download, options.mode, options.mode == 1 && options.ack_nak);
  }

  // What the program sent.
  void Take(const std::string& bytes) {
    // Who holds the port, for the report of how it was closed; asked again
    // while not known (the opening may be seen late, after a quick program).
    if (holders_.empty()) holders_ = ProcessesHolding(line_.Device());
    if (!upload_ && download_ && download_->Handshake() && !download_->AllSent() &&
        (download_->Started() || bytes[0] == kEnq)) {
      for (char byte : bytes) download_->Take(byte);
      return;
    }
    if (!upload_) BeginUpload(bytes[0]);
    std::string answer = upload_->Take(bytes);
    if (!answer.empty()) line_.Send(answer);
  }

  void Pump() {
    if (download_ && !upload_ && !closed_) download_->Pump(line_);
  }

  // The program has closed the port. What it has not read of the download is
  // taken back at once, before the port can be opened again.
  void PortClosed() {
    line_.ReleaseExclusive();
    closed_ = true;
    closed_how_ = HowThePortClosed();
    if (!download_ || upload_) return;
    read_in_full_ = download_->AllSent() && line_.UnreadBytes() == 0;
    line_.TakeBackUnread();
  }

  // Reports the transfer.
  void Finish() {
    if (!closed_) {
      PortClosed();
      closed_how_ = "the simulator was stopped with the port still open";
    }
    std::printf("transfer %d: ", number_);
    if (upload_) {
      ReportUpload();
    } else if (download_ && download_->Started()) {
      if (read_in_full_) {
        std::printf("download (%s): %d lines and the end byte sent, all read by the program\n",
                    InstrumentOfMode(options_.mode).c_str(), download_->Lines());
      } else {
        std::printf("download (%s): %s before it had read everything; the rest is taken back\n",
                    InstrumentOfMode(options_.mode).c_str(), closed_how_.c_str());
      }
    } else if (download_) {
      std::printf("download (%s): no ENQ came from the program, so nothing was sent "
                  "(is its protocol Ack/Nak?)\n",
                  InstrumentOfMode(options_.mode).c_str());
    } else {
      std::printf("the program opened and closed the port; nothing went over the line\n");
    }
    std::fflush(stdout);
  }

 private:
  void BeginUpload(char first) {
    // The download waiting in the line is not what the program wants.
    line_.TakeBackUnread();
    UploadReceiverOptions receiver;
    receiver.mode = first == kStx ? 1 : options_.mode == 3 ? 3 : 2;
    receiver.eot_ends = true;
    receiver.ack_nak = options_.ack_nak;
    upload_.emplace(receiver);
    upload_mode_ = receiver.mode;
  }

  void ReportUpload() {
    // Only a mode-3 upload (PQV900 coordinates, an alignment) ends with EOT.
    const bool eot_ended = upload_mode_ != 1 && upload_->EndMarkerSeen();
    std::printf("upload (%s)\n", InstrumentOfMode(eot_ended ? 3 : upload_mode_).c_str());
    const std::string ended_by = upload_->EndMarkerSeen() ? "end marker" : closed_how_;
    std::fputs(UploadSummaryText(*upload_, ended_by).c_str(), stdout);
    for (const std::string& text : upload_->Errors()) std::printf("%s\n", text.c_str());
    if (options_.output_dir.empty()) return;
    const std::string path = options_.output_dir + "/upload-" + std::to_string(number_) + ".txt";
    std::string error;
    if (WriteUploadRecords(path, upload_->Records(), &error)) {
      std::printf("records written to %s\n", path.c_str());
    } else {
      std::fprintf(stderr, "pqv120-sim serve: %s\n", error.c_str());
    }
  }

  // Asked as the closing is seen: a process that still runs closed the port
  // itself; one that ends was ended with it open, and its status tells by
  // what, as long as it has not been collected by its parent.
  std::string HowThePortClosed() const {
    bool any_gone = holders_.empty();
    for (int pid : holders_) {
      const sim::ProcessFate fate = FateOf(pid);
      if (fate.kind == ProcessFate::kRunning) return "the program closed the port";
      if (fate.kind == ProcessFate::kEnded && fate.signal != 0) {
        return "the program was killed (signal " + std::to_string(fate.signal) + ") with the port open";
      }
      any_gone = any_gone || fate.kind == ProcessFate::kGone;
    }
    // An exit of its own closes the port as the program's own close would.
    return any_gone ? "the port was closed, and the program has ended" : "the program closed the port";
  }

  int number_;
  SimLine& line_;
  const Options& options_;
  std::optional<DownloadOffer> download_;
  std::optional<UploadReceiver> upload_;
  int upload_mode_ = 0;
  bool closed_ = false;
  bool read_in_full_ = false;
  std::vector<int> holders_;
  std::string closed_how_;
};

// After the program closed the port: what it wrote just before may still be
// on its way. Waits for it until the line has been quiet for a moment, or the
// port is opened again: bytes after that opening are the next transfer's.
void TakeTheLastBytes(SimLine& line, Transfer& transfer, bool opened_again) {
  constexpr auto kQuiet = 20ms;
  auto quiet_from = std::chrono::steady_clock::now();
  while (!opened_again && !line.PortEventsPending()) {
    std::string bytes = line.Receive(4096, 0ms);
    if (!bytes.empty()) {
      transfer.Take(bytes);
      quiet_from = std::chrono::steady_clock::now();
      continue;
    }
    const auto quiet = std::chrono::steady_clock::now() - quiet_from;
    if (quiet >= kQuiet) return;
    line.WaitForProgram(std::chrono::ceil<std::chrono::milliseconds>(kQuiet - quiet));
  }
}

// Serves transfers until cancelled. A transfer lasts while the device is
// open; the system's reports of its openings and closings, which queue up
// in order, keep one transfer apart from the next however quickly it follows.
void Serve(SimLine& line, const Options& options, const std::string* download, CancelToken& cancel) {
  int number = 0;
  int holders = 0;
  std::optional<Transfer> transfer;
  while (!cancel.Cancelled()) {
    if (transfer) transfer->Pump();
    // The program's bytes and port events end the wait at once. Short waits
    // while a transfer runs: a download larger than the line holds goes on as
    // the program reads. Between transfers the time only bounds how long a
    // stop takes to be seen.
    line.WaitForProgram(transfer ? 10ms : 200ms);
    const std::vector<SimLine::PortEvent> events = line.TakePortEvents();
    for (std::size_t i = 0; i < events.size(); ++i) {
      if (events[i] == SimLine::PortEvent::kOpened) {
        if (holders++ == 0 && !transfer) transfer.emplace(++number, line, options, download);
        continue;
      }
      holders = holders > 0 ? holders - 1 : 0;
      if (holders == 0 && transfer) {
        transfer->PortClosed();
        TakeTheLastBytes(line, *transfer, i + 1 < events.size());
        transfer->Finish();
        transfer.reset();
      }
    }
    // Bytes that follow an opening not yet taken belong to the transfer it begins.
    if (line.PortEventsPending()) continue;
    std::string bytes = line.Receive(4096, 0ms);
    if (bytes.empty()) continue;
    if (!transfer) transfer.emplace(++number, line, options, download);
    transfer->Take(bytes);
  }
  if (!transfer) return;
  // A closing that came just before the stop still counts as the program's.
  for (SimLine::PortEvent event : line.TakePortEvents()) {
    if (event == SimLine::PortEvent::kOpened) {
      ++holders;
    } else if (holders > 0 && --holders == 0) {
      transfer->PortClosed();
    }
  }
  transfer->Finish();
}

}  // namespace

int RunSimServe(const Args& args) {
  Options options;
  const auto opened =
      tool::OpenSubCommand("pqv120-sim serve", WithModes(kUsage).c_str(), args,
                           [&] { return ParseOptions(args, &options); });
  if (opened) return *opened;
  std::string error;

  std::string download;
  if (!options.download.empty() &&
      !LoadDownloadSourceFor("pqv120-sim serve", options.download, options.mode, options.as_received, &download)) {
    return 1;
  }
  if (!options.output_dir.empty()) {
    std::error_code ignored;
    std::filesystem::create_directories(options.output_dir, ignored);
    if (!std::filesystem::is_directory(options.output_dir)) {
      std::fprintf(stderr, "pqv120-sim serve: %s: cannot make this folder\n", options.output_dir.c_str());
      return 1;
    }
  }

  CancelToken cancel;
  std::unique_ptr<SimLine> line = SimLine::Open(options.link, options.baud, cancel, &error);
  if (!line) {
    std::fprintf(stderr, "pqv120-sim serve: %s\n", error.c_str());
    return 1;
  }
  if (!line->SeesPortEvents()) {
    std::fprintf(stderr, "pqv120-sim serve: this system does not tell when the program opens the port; "
                         "use pqv120-sim download and upload, one transfer each\n");
    return 1;
  }
  const std::string* offer = options.download.empty() ? nullptr : &download;
  // Only a signal ends the serving; that is its normal end.
  cli::RunStoppableBySignal(cancel, [] {}, [&] { Serve(*line, options, offer, cancel); });
  return 0;
}

}  // namespace pqv::sim
