// pqv120-cli download: the three download commands from the command line.
#include <cstdio>
#include <string>

#include "archive/archived_transfers.h"
#include "serial/receive_thread.h"
#include "settings/comm_settings_store.h"
#include "upload/transfer_status.h"
#include "tools/cli_commands.h"
#include "tools/cli_console_archive.h"
#include "tools/tool_console_transfer.h"
#include "tools/tool_io.h"
#include "tools/tool_line_options.h"
#include "tools/tool_received_file.h"

namespace pqv::cli {
namespace {

// The usage text is in two parts because PrintUsage sets the shared kLineOptionsUsage between
// them.
constexpr const char* kUsageHead =
    "Usage: pqv120-cli download --mode 1|2|3 [-o FILE] [--yes] [line options]\n"
    "\n"
    "Receives what the instrument sends, byte for byte, into FILE or onto standard\n"
    "output. Messages go to standard error and wait for Enter, as the program's\n"
    "message boxes wait for OK. When standard error is a terminal, a line there\n"
    "shows the lines and bytes received and the seconds since the last byte.\n"
    "\n"
    "  --mode 1|2|3               1 TQX100, 2 TQX200/250, 3 PQV900\n"
    "  -o, --output FILE          write the text received here (default: standard output)\n"
    "  --yes                      do not wait for Enter after a message\n"
    "  --no-archive               do not keep this download in the archive of transfers\n"
    "                             ('pqv120-cli archive --help')\n";

constexpr const char* kUsageTail =
    "\n"
    "FILE is written beside itself as the text comes, and replaced by it when the\n"
    "download ends, however it ends; when nothing was received, FILE is left as it\n"
    "was. A folder, a device or a read-only file is refused before the port opens.\n"
    "\n"
    "Exit status: 0 when the instrument's end byte ended the download, 1 after a\n"
    "message of failure (what came before a time-out or failure is written all the\n"
    "same), 2 for a usage error, 128 + the signal when stopped by one (the text\n"
    "received so far is written).\n";

void PrintUsage(std::FILE* to) {
  std::fputs(kUsageHead, to);
  std::fputs(kLineOptionsUsage, to);
  std::fputs(kUsageTail, to);
}

// What the command line asks for. Mode 0 means that none was given yet; ParseOptions never lets it
// through to the transfer.
struct Options {
  std::uint16_t mode = 0;
  std::string output;
  bool yes = false;
  bool archive = true;
  // Loaded as the struct is built, before parsing starts, so an option on the command line
  // overwrites the stored value.
  CommSettings settings = LoadCommSettings();  // the desktop program's, until an option says otherwise
};

// Gives back an empty string on success, else the problem to show with the usage. Each argument is
// offered to TakeLineOption first and only then compared with this command's own options. An
// option given twice keeps its last value.
std::string ParseOptions(const Args& args, Options* options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string error;
    // The continue goes on with the for loop, while the break leaves only the switch and falls to
    // the comparisons below. The index goes by pointer so that a line option can step over its own
    // value.
    switch (TakeLineOption(args, &i, &options->settings, &error)) {
      case LineOption::kTaken: continue;
      case LineOption::kBad: return error;
      case LineOption::kNotOne: break;
    }
    if (arg == "--yes") {
      options->yes = true;
    } else if (arg == "--no-archive") {
      options->archive = false;
    } else if (arg == "--mode" || arg == "-o" || arg == "--output") {
      // Keeps args[++i] inside the vector. Whatever follows is taken as the value, even if it
      // looks like an option: "-o --yes" names a file "--yes".
      if (i + 1 >= args.size()) return arg + " needs a value";
      const std::string& value = args[++i];
      if (arg != "--mode") {
        options->output = value;
      } else if (value == "1" || value == "2" || value == "3") {
        // The whole string was compared above, so "12" never gets here and the first digit is the
        // mode: '3' - '0' is 3.
        options->mode = static_cast<std::uint16_t>(value[0] - '0');
      } else {
        return "--mode: '" + value + "' is not 1, 2 or 3";
      }
    } else {
      return "unknown argument '" + arg + "'";
    }
  }
  // Checked after the loop, since --mode may stand anywhere among the arguments.
  if (options->mode == 0) return "--mode is missing";
  return "";
}

}  // namespace

// Parses, opens the output, runs the transfer, then finishes the output and turns the outcome into
// an exit status. FILE takes its new content only in file.Finish, so each return before that
// leaves the old one in place.
int RunDownload(const Args& args) {
  Options options;
  // Holds an exit status when the command is already over, as after a usage error, and is empty
  // when the download is to go on.
  const auto opened =
      tool::OpenSubCommand("pqv120-cli download", PrintUsage, args, [&] { return ParseOptions(args, &options); });
  if (opened) return *opened;
  std::string error;

  // Checked before the port opens: a download is never made only to find
  // that its text cannot be kept.
  ReceivedFile file;
  if (!options.output.empty() && !file.Open(options.output, &error)) {
    std::fprintf(stderr, "pqv120-cli download: %s\n", error.c_str());
    return 1;
  }

  TransferStatus status;
  ConsoleTransfer transfer(options.settings, options.yes);
  // Declared after transfer because it keeps a reference to the transfer's progress line. It is
  // built even with --no-archive; the null pointer passed to ReceiveArchived is what turns the
  // archive off.
  archive::Archive archive = ConsoleArchive("download", transfer.Progress());
  if (!options.output.empty()) {
    // What cannot be kept is not received: a failed write stops the download.
    transfer.Host().FollowAppends([&](const std::string& text) {
      // Only stops the transfer. The reason is reported later, when file.Finish fails and fills
      // error, and the status is then 1 whatever the outcome says.
      if (!file.Append(text)) transfer.Cancel().Cancel();
    });
  }
  // Starts as cancelled, so a transfer that never got to receive would not pass for a completed
  // one.
  ReceiveOutcome outcome = ReceiveOutcome::kCancelled;
  const int signal = transfer.Run(status, [&] {
    outcome = archive::ReceiveArchived(options.archive ? &archive : nullptr, transfer.Host(), options.mode,
                                       transfer.Cancel(), status.DownloadHook());
  });

  // A set-up failure received nothing: an existing FILE is left as it was.
  if (outcome == ReceiveOutcome::kSetupFailed) return 1;
  // Also reached after a time-out or a signal, so the part that did arrive is still written.
  const std::string text = transfer.Host().Text();
  bool written = options.output.empty()
                     ? WriteStdout(text)
                     : file.Finish(ReceivedFile::IfNothingWritten::kLeaveTheFile, &error);
  if (!written) {
    std::fprintf(stderr, "pqv120-cli download: %s\n",
                 options.output.empty() ? "standard output: write error" : error.c_str());
    return 1;
  }
  // This can come with status 0: an end byte alone completes the download and yields no text.
  if (!options.output.empty() && text.empty()) {
    std::fprintf(stderr, "pqv120-cli download: nothing was received; %s is left as it was\n",
                 options.output.c_str());
  }
  // Reached only once the text is written, so a failure to write takes precedence over the outcome
  // and over a signal.
  return ConsoleTransfer::ExitStatus(outcome == ReceiveOutcome::kEndByte,
                                     outcome == ReceiveOutcome::kCancelled, signal);
}

}  // namespace pqv::cli
