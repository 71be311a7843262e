/*
 * Ties the message host, the progress line and the stop signal together for one transfer, whose
 * work runs between starting and stopping the line.
 */
#include "tools/tool_console_transfer.h"

#include <unistd.h>

#include "tools/tool_signal_stop.h"

namespace pqv::cli {

ConsoleTransfer::ConsoleTransfer(const CommSettings& settings, bool go_on)
    : host_(settings, go_on), progress_line_(STDERR_FILENO) {
  host_.SetProgressLine(&progress_line_);
}

int ConsoleTransfer::Run(const TransferStatus& status, const std::function<void()>& work) {
  const CommSettings settings = host_.Settings();
  progress_line_.Follow([&status, settings] { return status.Report(settings).text; },
                        kProgressLinePeriod);
  const int signal = RunStoppableBySignal(cancel_, [this] { host_.StopWaiting(); }, work);
  // The report reads status by reference, so the line is stopped before the caller gets control
  // back.
  progress_line_.Stop();
  return signal;
}

int ConsoleTransfer::ExitStatus(bool succeeded, bool cancelled, int signal) {
  if (succeeded) return 0;
  // Signal 2 gives 130.
  return cancelled && signal ? 128 + signal : 1;
}

}  // namespace pqv::cli
