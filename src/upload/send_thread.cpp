#include "upload/send_thread.h"

#include <chrono>
#include <cstdint>
#include <string>

#include "core/wire_bytes.h"
#include "serial/comm_port_setup.h"
#include "upload/line_transmitter.h"

namespace pqv {
namespace {

// The two records a TQX100 expects before coordinates.
constexpr std::string_view kHeaderRecords[] = {
    "F00F000",
    "Site1     +00001.000000200020-100000S113",
};

// The end marker of the mode, byte by byte; no answer is read. The PQV900's
// pause after its EOT begins once the EOT has left the port. False when a
// write or a drain failed or the upload was cancelled during one of its waits.
bool SendEndMarker(const UploadLine& line) {
  if (line.mode == 1) {
    constexpr char kEndMarker[] = {wire::kStx, wire::kEot, wire::kEtx, wire::kCr, wire::kLf};
    if (!WriteEachByte(line.port, std::string_view(kEndMarker, sizeof kEndMarker))) return false;
  } else if (line.mode == 3) {
    // The PQV900 needs the line delay before its EOT and a pause after it.
    if (!line.cancel.Sleep(std::chrono::milliseconds(line.host.Settings().delay))) return false;
    if (!WriteByte(line.port, wire::kEot) || !line.port.Drain()) return false;
    if (!line.cancel.Sleep(std::chrono::milliseconds(100))) return false;
    constexpr char kLineEnd[] = {wire::kCr, wire::kLf};
    if (!WriteEachByte(line.port, std::string_view(kLineEnd, sizeof kLineEnd))) return false;
  }
  return !line.cancel.Cancelled();
}

}  // namespace

std::vector<std::string_view> RecordsToSend(std::string_view buffer) {
  std::vector<std::string_view> records;
  std::size_t start = 0;
  for (;;) {
    std::size_t separator = buffer.find(kRecordSeparator, start);
    if (separator == std::string_view::npos || separator == start) break;
    records.push_back(buffer.substr(start, separator - start));
    start = separator + 1;
  }
  return records;
}

UploadOutcome SendThreadProc(TransferHost& host, UploadJob job, CancelToken& cancel,
                             const UploadProgress& progress, const CommPortOpener& open_port) {
  std::int32_t sequence_counter = 0;
  std::unique_ptr<CommPort> port = open_port(host, cancel);
  if (!port) return cancel.Cancelled() ? UploadOutcome::kCancelled : UploadOutcome::kSetupFailed;
  // Only answers to what this upload sends may be read: bytes that were
  // waiting in the line before it are nobody's answer.
  port->DiscardInput();
  // From here on a cancel interrupts the port: reads and writes fail at once.
  auto stop = [&] {
    port.reset();
    return cancel.Cancelled() ? UploadOutcome::kCancelled : UploadOutcome::kAborted;
  };
  UploadLine line{*port, host, cancel, job.mode};
  // A write of the upload's own that failed: the message, then the port closed.
  auto line_failed = [&] {
    if (!cancel.Cancelled()) ShowLineFailed(host, port->FailureText(), UploadLineErrorNote(line));
    return stop();
  };

  host.ShowNotice("请先在全站仪上回车,然后在微机上回车!");
  if (cancel.Cancelled()) return stop();

  if (job.mode == 1 && job.header_flag == 1) {
    for (std::string_view header : kHeaderRecords) {
      if (!TransmitLine(line, header, host.Settings())) return stop();
    }
  }

  TextWindow& window = host.Window();
  window.Select(0, -1);
  window.ShowCaret();
  window.Clear();

  std::vector<std::string_view> records = RecordsToSend(job.buffer);
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::string record(records[i]);
    bool went_out = false;
    const bool go_on = SendRecord(line, record, sequence_counter, &went_out);
    // The echo shows the record as the buffer holds it (no digit, check or
    // sum), once the instrument has it: also when the upload was cancelled
    // in the line delay after it.
    if (went_out) {
      window.ReplaceSelection(record + "\r\n");
      if (progress) progress(i + 1, records.size());
    }
    if (!go_on) return stop();
  }

  // "通讯结束" only once the end marker has left the port.
  if (!SendEndMarker(line) || !port->Drain()) return line_failed();
  port.reset();
  host.ShowNotice("通讯结束");
  return UploadOutcome::kCompleted;
}

}  // namespace pqv
