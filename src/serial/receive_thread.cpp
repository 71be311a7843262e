#include "serial/receive_thread.h"

#include <cstddef>
#include <memory>
#include <string>

#include "core/wire_bytes.h"
#include "serial/comm_port_setup.h"
#include "serial/line_check.h"

namespace pqv {
namespace {

using wire::kAck;
using wire::kEnq;
using wire::kEot;
using wire::kEtx;
using wire::kLf;

// The line being received and what a restarted line begins with: the TQX100
// receiver starts each line after the first with an LF of its own.
class PendingLine {
 public:
  explicit PendingLine(std::uint16_t mode) : mode_(mode) {}

  void Add(char byte) { text_.push_back(byte); }
  const std::string& Text() const { return text_; }
  void Restart() {
    text_.clear();
    if (mode_ == 1) text_.push_back(kLf);
    own_bytes_ = text_.size();
  }
  // Whether any byte of the instrument's waits in the line, beyond the
  // receiver's own restart LF.
  bool HoldsData() const { return text_.size() > own_bytes_; }

 private:
  std::uint16_t mode_;
  std::string text_;
  std::size_t own_bytes_ = 0;
};

// Steps 5 to 11: prompt, then read until the download ends. Closes the port
// on every path, in the order of the messages.
ReceiveOutcome ReceiveLines(TransferHost& host, std::unique_ptr<CommPort>& port, std::uint16_t mode,
                            bool handshake, CancelToken& cancel, const ReceiveProgress& progress,
                            DownloadTap* tap) {
  TextWindow& window = host.Window();
  const char end_byte = DownloadEndByte(mode);

  PendingLine line(mode);
  std::size_t lines_stored = 0;
  std::size_t bytes_received = 0;
  // What came, for the line below a failure when the driver counted errors.
  LineTally tally;
  auto line_error_note = [&] { return PortLineErrorNote(*port, tally, host.Settings()); };
  // A line cut short by the end of the download is kept, not lost.
  auto keep_partial_line = [&] {
    if (line.HoldsData()) window.AppendAtEnd(line.Text());
  };
  // A read failed, or a write of the handshake that the line did not take
  // within the time-out: the port closed, then the message.
  auto line_failed = [&] {
    keep_partial_line();
    if (progress) progress(lines_stored, bytes_received);  // the last line counted too
    const std::string why = port->FailureText();
    const std::string note = line_error_note();
    port.reset();
    if (cancel.Cancelled()) return ReceiveOutcome::kCancelled;
    ShowLineFailed(host, why, note);
    return ReceiveOutcome::kReadFailed;
  };

  // Nothing is read before the prompt is closed. A cancel meanwhile has
  // already interrupted the port: the ENQ is then not sent and the first read
  // fails at once.
  if (handshake) {
    host.ShowNotice(kPromptInstrumentFirst);
    // Only once the ENQ has left the port does the wait for the answer begin:
    // a slow line must not eat into the read time-out.
    if (!WriteByte(*port, kEnq) || !port->Drain()) return line_failed();
  } else {
    host.ShowNotice(kPromptComputerFirst);
  }

  for (;;) {
    if (progress) progress(lines_stored, bytes_received);
    char byte = 0;
    std::size_t got = 0;
    if (!port->Read(&byte, 1, &got)) return line_failed();
    if (got == 0) {
      keep_partial_line();
      const std::string note = line_error_note();
      if (note.empty()) {
        host.ShowNotice(kNoticeReceiveTimeout);
      } else {
        host.ShowNoticeWithDetail(kNoticeReceiveTimeout, note);
      }
      port.reset();
      return ReceiveOutcome::kTimedOut;
    }
    if (byte == end_byte) {
      port.reset();
      keep_partial_line();
      return ReceiveOutcome::kEndByte;
    }
    ++bytes_received;
    tally.Add(byte);
    if (tap) tap->Received(byte);
    // The instrument waits for the ACK before its next line, and the wait for
    // that line begins once the ACK has left the port. The line came whole
    // even when the ACK cannot go out: it is kept.
    const bool acknowledged = !(handshake && byte == kLf) || (WriteByte(*port, kAck) && port->Drain());
    line.Add(byte);
    if (byte != kLf) continue;
    window.AppendAtEnd(line.Text());
    ++lines_stored;
    line.Restart();
    if (!acknowledged) return line_failed();
  }
}

}  // namespace

char DownloadEndByte(std::uint16_t mode) { return mode == 2 ? kEtx : kEot; }

ReceiveOutcome ReceiveThreadProc(TransferHost& host, std::uint16_t mode, CancelToken& cancel,
                                 const ReceiveProgress& progress, const CommPortOpener& open_port,
                                 DownloadTap* tap) {
  // 1. The handshake is the TQX100's under Ack/Nak only.
  const bool handshake = mode == 1 && host.Settings().AckNak();
  TextWindow& window = host.Window();

  // 3. Open the port; its message has been shown when this fails. It opens
  //    before the window is touched, so that a port that fails leaves the
  //    text, its file and its modified state as they were.
  std::unique_ptr<CommPort> port = open_port(host, cancel);
  if (!port) return ReceiveOutcome::kSetupFailed;

  // 2. Empty the window.
  window.Select(0, -1);
  window.ShowCaret();
  window.Clear();
  if (tap) tap->Began();

  // 4. to 11.
  window.SetReadOnly(true);
  ReceiveOutcome outcome = ReceiveLines(host, port, mode, handshake, cancel, progress, tap);

  // 12.
  window.SetReadOnly(false);
  return outcome;
}

}  // namespace pqv
