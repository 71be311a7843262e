// The send thread of an upload: opens the port, asks the user to make the
// instrument ready, sends the TQX100 header records when asked for, clears the
// window and sends the records one by one while echoing each into the window,
// then the end marker of the mode.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "core/cancel_token.h"
#include "core/transfer_host.h"
#include "serial/comm_port_setup.h"
#include "upload/upload_job.h"

namespace pqv {

enum class UploadOutcome {
  kCompleted,    // end marker sent, port closed, "通讯结束" shown
  kSetupFailed,  // the port could not be set up; its message was shown
  kAborted,      // a line or the end marker failed; its message was shown
  kCancelled,    // stopped from another thread; nothing more sent, no message
};

// Called on the send thread after each record has been sent and echoed.
using UploadProgress = std::function<void(std::size_t records_sent, std::size_t records_total)>;

// The records an upload sends, in order, as views into buffer: each record up
// to its separator, up to the first empty record; text after the last
// separator is not sent.
std::vector<std::string_view> RecordsToSend(std::string_view buffer);

// Runs one upload on the calling thread. The job is the upload's own copy, so
// a later command cannot change it; the protocol and the line delay are read
// from host.Settings() at every line. Cancelling (from any thread) interrupts
// the port, sends nothing more and shows no further message.
UploadOutcome SendThreadProc(TransferHost& host, UploadJob job, CancelToken& cancel,
                             const UploadProgress& progress = {},
                             const CommPortOpener& open_port = OpenCommPort);

}  // namespace pqv
