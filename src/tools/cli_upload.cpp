// pqv120-cli upload: the upload commands from the command line. Builds the
// records of a kind from a text, as the program's upload command builds them
// from the window, and sends them to the instrument.
#include <cstdio>
#include <string>

#include "archive/archived_transfers.h"
#include "kinds/data_kinds.h"
#include "settings/comm_settings_store.h"
#include "tools/cli_commands.h"
#include "tools/cli_console_archive.h"
#include "tools/tool_console_transfer.h"
#include "tools/tool_io.h"
#include "tools/tool_line_options.h"
#include "upload/send_thread.h"
#include "upload/transfer_status.h"

namespace pqv::cli {
namespace {

// The string from KindNames is a temporary that lives until the fprintf call is complete, so its
// c_str() stays valid for the %s.
void PrintUsage(std::FILE* to) {
  std::fprintf(to,
               "Usage: pqv120-cli upload KIND [FILE] [--yes] [--allow-empty] [line options]\n"
               "\n"
               "Builds the upload records of KIND from the text of FILE (default: standard\n"
               "input) and sends them to the instrument. Each record sent is echoed on\n"
               "standard output; messages go to standard error and wait for Enter, as the\n"
               "program's message boxes wait for OK. When standard error is a terminal, a\n"
               "line there shows the records sent of the total and the time left.\n"
               "\n"
               "  KIND                       %s\n"
               "  --yes                      do not wait for Enter after a message\n"
               "  --allow-empty              send a TQX100 upload whose text gives nothing:\n"
               "                             only its end record, which may clear the\n"
               "                             instrument\n",
               KindNames(UploadKinds(), "|").c_str());
  // Printed with fputs and not as a format, so a percent sign in the text would need no doubling.
  std::fputs(kLineOptionsUsage, to);
  std::fputs("\n"
             "A text with nothing to send, or with a line whose field holds a control byte\n"
             "(STX, ETX, EOT, CR, LF, NUL) or whose number is not finite, is refused with\n"
             "the lines and reasons on standard error, and nothing is sent. A TQX100 upload\n"
             "(tqx100, pcode) with nothing to send would still send its end record: it is\n"
             "refused too, unless --allow-empty is given.\n"
             "\n"
             "Exit status: 0 after \"通讯结束\", 1 after a message of failure, a refused text\n"
             "or when FILE cannot be read, 2 for a usage error, 128 + the signal when\n"
             "stopped by one.\n",
             to);
}

// The stored settings are loaded when an Options is constructed, so line options change single
// values on top of them. kind stays null until ParseOptions has found it.
struct Options {
  const UploadKind* kind = nullptr;
  std::string file;
  bool yes = false;
  bool allow_empty = false;
  CommSettings settings = LoadCommSettings();  // the desktop program's, until an option says otherwise
};

// Returns an empty string on success, otherwise the message for the usage error. Options and
// operands may be mixed: "--yes tqx100 a.txt" and "tqx100 a.txt --yes" give the same result.
std::string ParseOptions(const Args& args, Options* options) {
  Args operands;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string error;
    // Gets the index by pointer so that it can step over an option's value. The continue goes on
    // with the next argument of the loop, while break only leaves the switch, for the tests below.
    switch (TakeLineOption(args, &i, &options->settings, &error)) {
      case LineOption::kTaken: continue;
      case LineOption::kBad: return error;
      case LineOption::kNotOne: break;
    }
    if (arg == "--yes") {
      options->yes = true;
    } else if (arg == "--allow-empty") {
      options->allow_empty = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return "unknown option '" + arg + "'";
    } else {
      // A lone "-" also lands here, because the unknown option test asks for more than one
      // character.
      operands.push_back(arg);
    }
  }
  if (operands.empty()) return "KIND is missing";
  if (operands.size() > 2) return "too many arguments";
  options->kind = FindUploadKind(operands[0]);
  if (!options->kind) return "unknown KIND '" + operands[0] + "'";
  if (operands.size() == 2) options->file = operands[1];
  return "";
}

}  // namespace

int RunUpload(const Args& args) {
  Options options;
  // A value here is the exit status to return at once; without one, the run goes on with the
  // options that the lambda filled in.
  const auto opened =
      tool::OpenSubCommand("pqv120-cli upload", PrintUsage, args, [&] { return ParseOptions(args, &options); });
  if (opened) return *opened;
  std::string error;

  std::string text;
  if (!ReadAllBytes(options.file, &text, &error)) {
    std::fprintf(stderr, "pqv120-cli upload: %s\n", error.c_str());
    return 1;
  }
  // A text that cannot go as it stands is refused before the port is opened.
  PreparedUpload prepared = PrepareUpload(options.kind->build, text);
  // Comes before the question and does not look at allow_empty, so that option cannot override a
  // refusal.
  if (!prepared.refusal.empty()) {
    std::fprintf(stderr, "%s\n", prepared.refusal.c_str());
    return 1;
  }
  // Nobody to ask here: the question is answered No unless the command line
  // said yes beforehand.
  if (!prepared.question.empty() && !options.allow_empty) {
    // Only --allow-empty counts as the Yes; --yes merely skips the waits for Enter.
    std::fprintf(stderr, "%s\n%s\n", prepared.question.c_str(),
                 "没有发送任何数据。只发送结束记录请加 --allow-empty。");
    return 1;
  }
  UploadJob job = std::move(prepared.job);

  // Built while job still holds its records; they are moved away in the call to SendArchived.
  TransferStatus status(job);
  ConsoleTransfer transfer(options.settings, options.yes);
  // The echo goes out as each record is sent, not only at the end; it may
  // share the terminal with the progress line.
  const UploadProgress report = status.UploadHook();
  // Length of the host's text already written out. With 7 characters shown and 0 echoed, all 7 go
  // out; when the text has grown to 14, substr(7) gives just the new ones. Text that has not grown
  // writes nothing.
  std::size_t echoed = 0;
  auto echo = [&](std::size_t records_sent, std::size_t records_total) {
    report(records_sent, records_total);
    std::string shown = transfer.Host().Text();
    transfer.Progress().Pause();
    if (shown.size() > echoed) WriteStdout(shown.substr(echoed));
    echoed = shown.size();
    transfer.Progress().Resume();
  };
  archive::Archive archive = ConsoleArchive("upload", transfer.Progress());
  // The starting value stands if the lambda never gets to assign a result, so such a run counts as
  // cancelled.
  UploadOutcome outcome = UploadOutcome::kCancelled;
  // The lambda moves job out, so it can do its work only once. It works on locals of this function
  // by reference, and outcome is read after Run has returned.
  const int signal = transfer.Run(status, [&] {
    outcome = archive::SendArchived(&archive, transfer.Host(), std::move(job), std::string(options.kind->name), text,
                                    transfer.Cancel(), echo);
  });
  return ConsoleTransfer::ExitStatus(outcome == UploadOutcome::kCompleted,
                                     outcome == UploadOutcome::kCancelled, signal);
}

}  // namespace pqv::cli
