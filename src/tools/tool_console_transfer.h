// A transfer of pqv120-cli run in the console as the program's window runs
// one on a thread: its messages on standard error, each waiting for Enter
// unless told to go on; while it runs, a progress line there when standard
// error is a terminal; Ctrl-C stops it as the window's stop button does.
#pragma once

#include <functional>

#include "core/cancel_token.h"
#include "core/comm_settings.h"
#include "tools/tool_console_host.h"
#include "tools/tool_progress_line.h"
#include "upload/transfer_status.h"

namespace pqv::cli {

class ConsoleTransfer {
 public:
  ConsoleTransfer(const CommSettings& settings, bool go_on);

  // Runs work (which transfers through Host() and stops on Cancel()) with
  // status's report on the progress line. The signal that stopped it, or 0.
  int Run(const TransferStatus& status, const std::function<void()>& work);

  ConsoleHost& Host() { return host_; }
  CancelToken& Cancel() { return cancel_; }
  ProgressLine& Progress() { return progress_line_; }

  // The exit status of a transfer that ended well or not, or was cancelled,
  // by a signal (128 + the signal) or otherwise.
  static int ExitStatus(bool succeeded, bool cancelled, int signal);

 private:
  ConsoleHost host_;
  ProgressLine progress_line_;
  CancelToken cancel_;
};

}  // namespace pqv::cli
