// The receive thread of the three download commands: opens the port, empties
// the window, prompts, and adds every line the instrument sends to the window
// until the instrument's end byte, a time-out or a read failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/cancel_token.h"
#include "core/download_tap.h"
#include "core/transfer_host.h"
#include "serial/comm_port_setup.h"

namespace pqv {

inline constexpr const char* kPromptInstrumentFirst = "请先在全站仪上回车,然后在微机上回车!";
inline constexpr const char* kPromptComputerFirst = "请先在微机上回车,然后在全站仪上回车!";
inline constexpr const char* kNoticeReceiveTimeout = "通讯超时";
inline constexpr const char* kNoticeReceiveFailed = kNoticeLineFailed;

// How a download ended.
enum class ReceiveOutcome {
  kEndByte,      // the instrument's end byte: complete, no message
  kTimedOut,     // no byte within the time-out; "通讯超时" was shown
  kReadFailed,   // a read, or a write of the handshake, failed; "通讯失败" was shown
  kSetupFailed,  // the port set-up failed and showed its message
  kCancelled,    // stopped through cancel; no message
};

// The byte that ends a download in a transfer mode: ETX for the TQX200/250
// (mode 2), EOT for every other mode.
char DownloadEndByte(std::uint16_t mode);

// Called on the receive thread when reading begins and again after every byte
// taken: the lines stored in the window so far and the bytes received, the end
// byte not counted. It must return quickly: the next byte waits for it.
using ReceiveProgress = std::function<void(std::size_t lines_stored, std::size_t bytes_received)>;

// Runs one download in transfer mode 1 (TQX100), 2 (TQX200/250) or 3 (PQV900)
// on the calling thread. Cancelling stops the read at once, closes the port
// and keeps what was received. On every end the window is writable again.
// A tap, when given, has each byte before the window shows it.
ReceiveOutcome ReceiveThreadProc(TransferHost& host, std::uint16_t mode, CancelToken& cancel,
                                 const ReceiveProgress& progress = {},
                                 const CommPortOpener& open_port = OpenCommPort, DownloadTap* tap = nullptr);

}  // namespace pqv
