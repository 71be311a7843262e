// pqv120-cli download: the three download commands from the command line.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "serial/receive_thread.h"
#include "settings/comm_settings_store.h"
#include "upload/transfer_status.h"
#include "tools/cli_commands.h"
#include "tools/cli_text_table.h"
#include "tools/tool_console_transfer.h"
#include "tools/tool_io.h"
#include "tools/tool_line_options.h"

namespace pqv::cli {
namespace {

void PrintUsage(std::FILE* to) {
  PrintText(to, tool::Say(text::kDownloadUsageHead));
  PrintText(to, tool::Say(text::kLineOptionsUsage));
  PrintText(to, tool::Say(text::kDownloadUsageTail));
}

struct Options {
  std::uint16_t mode = 0;
  std::string output;
  bool yes = false;
  CommSettings settings = LoadCommSettings();  // the desktop program's, until an option says otherwise
};

std::string ParseOptions(const Args& args, Options* options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string error;
    switch (TakeLineOption(args, &i, &options->settings, &error)) {
      case LineOption::kTaken: continue;
      case LineOption::kBad: return error;
      case LineOption::kNotOne: break;
    }
    if (arg == "--yes") {
      options->yes = true;
    } else if (arg == "--mode" || arg == "-o" || arg == "--output") {
      if (i + 1 >= args.size()) return tool::Say(text::kNeedsValue, {arg});
      const std::string& value = args[++i];
      if (arg != "--mode") {
        options->output = value;
      } else if (value == "1" || value == "2" || value == "3") {
        options->mode = static_cast<std::uint16_t>(value[0] - '0');
      } else {
        return tool::Say(text::kModeNotOneTwoThree, {value});
      }
    } else {
      return tool::Say(text::kUnknownArgument, {arg});
    }
  }
  if (options->mode == 0) return tool::Say(text::kModeMissing);
  return "";
}

// The file the text goes to, opened before the download so that a download
// is never made only to find that its text cannot be kept. Its old content
// stays until Replace.
class OutputFile {
 public:
  bool Open(const std::string& path, std::string* error) {
    path_ = path;
    created_ = access(path.c_str(), F_OK) != 0;
    fd_ = OpenForWriting(path);
    if (fd_ < 0) *error = path + ": " + std::strerror(errno);
    return fd_ >= 0;
  }
  ~OutputFile() {
    if (fd_ >= 0) close(fd_);
  }
  // Leaves no file behind that only this run made.
  void Abandon() {
    if (created_) unlink(path_.c_str());
  }
  bool Replace(const std::string& bytes, std::string* error) {
    bool written = ftruncate(fd_, 0) == 0 && WriteAll(fd_, bytes);
    if (!written) *error = path_ + ": " + std::strerror(errno);
    return written;
  }

 private:
  std::string path_;
  bool created_ = false;
  int fd_ = -1;
};

}  // namespace

int RunDownload(const Args& args) {
  Options options;
  const auto opened =
      tool::OpenSubCommand("pqv120-cli download", PrintUsage, args, [&] { return ParseOptions(args, &options); });
  if (opened) return *opened;
  std::string error;

  OutputFile file;
  if (!options.output.empty() && !file.Open(options.output, &error)) {
    Print(stderr, "pqv120-cli download: %s\n", error.c_str());
    return 1;
  }

  TransferStatus status;
  ConsoleTransfer transfer(options.settings, options.yes);
  ReceiveOutcome outcome = ReceiveOutcome::kCancelled;
  const int signal = transfer.Run(status, [&] {
    outcome = ReceiveThreadProc(transfer.Host(), options.mode, transfer.Cancel(), status.DownloadHook());
  });

  // A set-up failure received nothing: an existing FILE is left as it was.
  if (outcome == ReceiveOutcome::kSetupFailed) {
    file.Abandon();
    return 1;
  }
  const std::string text = transfer.Host().Text();
  bool written = options.output.empty() ? WriteStdout(text) : file.Replace(text, &error);
  if (!written) {
    Print(stderr, "pqv120-cli download: %s\n",
                 options.output.empty() ? tool::Say(text::kStdoutWriteError).c_str() : error.c_str());
    return 1;
  }
  return ConsoleTransfer::ExitStatus(outcome == ReceiveOutcome::kEndByte,
                                     outcome == ReceiveOutcome::kCancelled, signal);
}

}  // namespace pqv::cli
