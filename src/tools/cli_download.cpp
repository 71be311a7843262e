// pqv120-cli download: the instruments' download commands from the command line.
#include <cstdio>
#include <optional>
#include <string>

#include "archive/archived_transfers.h"
#include "serial/receive_thread.h"
#include "tools/cli_commands.h"
#include "tools/cli_console_archive.h"
#include "tools/cli_text_table.h"
#include "tools/cli_transfer_options.h"
#include "tools/tool_console_transfer.h"
#include "tools/tool_io.h"
#include "tools/tool_kind_lists.h"
#include "tools/tool_received_file.h"
#include "upload/transfer_status.h"

namespace pqv::cli {
namespace {

// Receives an instrument's download over a serial line and gives its text to standard output or to
// a file, with a copy in the archive unless the options turn that off. RunDownload has
// ParseOptions fill an Options, opens the file, and only then runs the transfer, whose pieces are
// appended to the file as they arrive. How the reception ended, together with any signal, decides
// the exit status.
void PrintUsage(std::FILE* to) {
  PrintLineCommandUsage(
      to, tool::WrapLines(tool::Say(text::kDownloadUsageHead, {ModeChoices(), ModesOfInstruments()})),
      tool::Say(text::kDownloadUsageTail));
}

struct Options {
  // 0 stands for no mode given, which ParseOptions refuses at its end.
  std::uint16_t mode = 0;
  std::string output;
  TransferOptions transfer;
};

// Returns the message for the first wrong argument, or an empty string when all is well. An option
// given twice keeps its last value.
std::string ParseOptions(const Args& args, Options* options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string error;
    switch (TakeTransferOption(args, &i, &options->transfer, &error)) {
      case LineOption::kTaken: continue;
      case LineOption::kBad: return error;
      // This break leaves only the switch, so the argument goes on to the download's own options
      // below; the continue above moves on to the next argument.
      case LineOption::kNotOne: break;
    }
    if (arg == "--mode" || arg == "-o" || arg == "--output") {
      if (i + 1 >= args.size()) return tool::Say(text::kNeedsValue, {arg});
      // The next argument is the value whatever it looks like: in "-o --mode 1" the file is named
      // --mode, and the 1 is left over.
      const std::string& value = args[++i];
      if (arg != "--mode") {
        options->output = value;
      } else if (const std::optional<std::uint16_t> mode = ModeNamed(value)) {
        options->mode = *mode;
      } else {
        return tool::Say(text::kModeNotOneOf, {value, OneOf(ModeNames())});
      }
    } else {
      return tool::Say(text::kUnknownArgument, {arg});
    }
  }
  if (options->mode == 0) return tool::Say(text::kModeMissing);
  return "";
}

}  // namespace

int RunDownload(const Args& args) {
  Options options;
  const auto opened =
      tool::OpenSubCommand("pqv120-cli download", PrintUsage, args, [&] { return ParseOptions(args, &options); });
  // A value here is the exit status of a run that already ends at its arguments.
  if (opened) return *opened;
  std::string error;

  // Checked before the port opens: a download is never made only to find
  // that its text cannot be kept.
  ReceivedFile file;
  if (!options.output.empty() && !file.Open(options.output, &error)) {
    Print(stderr, "pqv120-cli download: %s\n", error.c_str());
    return 1;
  }

  TransferStatus status;
  ConsoleTransfer transfer(options.transfer.settings, options.transfer.yes);
  // The archive's messages pause and resume this progress line through a reference, so the
  // transfer must be declared before the archive and outlive it.
  archive::Archive archive = ConsoleArchive("download", transfer.Progress());
  archive.SetWholeTextAt(options.output.empty() ? tool::Say(text::kOnStandardOutput)
                                                : tool::Say(text::kInTheFile, {options.output}));
  if (!options.output.empty()) {
    // What cannot be kept is not received: a failed write stops the download.
    transfer.Host().FollowAppends([&](const std::string& text) {
      if (!file.Append(text)) transfer.Cancel().Cancel();
    });
  }
  // Counts as cancelled unless the reception runs and sets it.
  ReceiveOutcome outcome = ReceiveOutcome::kCancelled;
  const int signal = transfer.Run(status, [&] {
    outcome = archive::ReceiveArchived(options.transfer.archive ? &archive : nullptr, transfer.Host(), options.mode,
                                       transfer.Cancel(), status.DownloadHook());
  });

  // A set-up failure received nothing: an existing FILE is left as it was.
  if (outcome == ReceiveOutcome::kSetupFailed) return 1;
  // Reached after a cancelled or broken reception too, so the part that did arrive is still
  // written.
  const std::string text = transfer.Host().Text();
  bool written = options.output.empty()
                     ? WriteStdout(text)
                     : file.Finish(ReceivedFile::IfNothingWritten::kLeaveTheFile, &error);
  if (!written) {
    Print(stderr, "pqv120-cli download: %s\n",
                 options.output.empty() ? tool::Say(text::kStdoutWriteError).c_str() : error.c_str());
    return 1;
  }
  // An empty download into a file is only mentioned; the status still comes from the outcome
  // below.
  if (!options.output.empty() && text.empty()) {
    Print(stderr, "pqv120-cli download: %s\n", tool::Say(text::kNothingReceived, {options.output}).c_str());
  }
  // Only a reception that ended with the end byte counts as complete.
  return ConsoleTransfer::ExitStatus(outcome == ReceiveOutcome::kEndByte,
                                     outcome == ReceiveOutcome::kCancelled, signal);
}

}  // namespace pqv::cli
