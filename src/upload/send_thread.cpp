#include "upload/send_thread.h"

#include <chrono>
#include <cstdint>
#include <string>

#include "serial/comm_port_setup.h"
#include "upload/line_checks.h"
#include "upload/line_transmitter.h"

namespace pqv {
namespace {

// The two records a TQX100 expects before coordinates.
constexpr std::string_view kHeaderRecords[] = {
    "F00F000",
    "Site1     +00001.000000200020-100000S113",
};

void WriteByte(CommPort& port, char byte) { port.Write(&byte, 1); }

// The end marker of the mode, byte by byte; no answer is read. False when
// the upload was cancelled during one of its waits.
bool SendEndMarker(const UploadLine& line) {
  if (line.mode == 1) {
    for (char byte : {wire::kStx, wire::kEot, wire::kEtx, wire::kCr, wire::kLf})
      WriteByte(line.port, byte);
  } else if (line.mode == 3) {
    // The PQV900 needs the line delay before its EOT and a pause after it.
    if (!line.cancel.Sleep(std::chrono::milliseconds(line.host.Settings().delay))) return false;
    WriteByte(line.port, wire::kEot);
    if (!line.cancel.Sleep(std::chrono::milliseconds(100))) return false;
    WriteByte(line.port, wire::kCr);
    WriteByte(line.port, wire::kLf);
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
                             const UploadProgress& progress) {
  std::int32_t sequence_counter = 0;
  std::unique_ptr<SerialPort> port = OpenCommPort(host, cancel);
  if (!port) return cancel.Cancelled() ? UploadOutcome::kCancelled : UploadOutcome::kSetupFailed;
  // From here on a cancel interrupts the port: reads and writes fail at once.
  auto stop = [&] {
    port.reset();
    return cancel.Cancelled() ? UploadOutcome::kCancelled : UploadOutcome::kAborted;
  };

  host.ShowNotice("请先在全站仪上回车,然后在微机上回车!");
  if (cancel.Cancelled()) return stop();

  UploadLine line{*port, host, cancel, job.mode};
  if (job.mode == 1 && job.header_flag == 1) {
    for (std::string_view header : kHeaderRecords) {
      if (!TransmitLine(line, header)) return stop();
    }
  }

  TextWindow& window = host.Window();
  window.Select(0, -1);
  window.ShowCaret();
  window.Clear();

  std::vector<std::string_view> records = RecordsToSend(job.buffer);
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::string record(records[i]);
    if (!SendRecord(line, record, sequence_counter)) return stop();
    // The echo shows the record as the buffer holds it: no digit, check or sum.
    window.ReplaceSelection(record + "\r\n");
    if (progress) progress(i + 1, records.size());
  }

  if (!SendEndMarker(line)) return stop();
  port.reset();
  host.ShowNotice("通讯结束");
  return UploadOutcome::kCompleted;
}

}  // namespace pqv
