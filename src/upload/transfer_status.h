// What a running download or upload has done so far, as the status bar and
// the command-line tool's progress line show it. The transfer's thread
// reports through a hook that only stores a few numbers under a lock; whoever
// shows the progress asks for a report whenever it likes, from any thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "core/comm_settings.h"
#include "serial/receive_thread.h"
#include "upload/send_thread.h"
#include "upload/upload_job.h"

namespace pqv {

// One look at a transfer: its text (UTF-8) and, for an upload, the records
// sent of the total for a progress bar (both 0 for a download).
struct ProgressReport {
  std::string text;
  std::size_t done = 0;
  std::size_t total = 0;

  friend bool operator==(const ProgressReport&, const ProgressReport&) = default;
};

// "上传中: 12/40 条记录, 约剩 0:23"; without the time left while none can be told.
std::string UploadProgressText(std::size_t sent, std::size_t total,
                               std::optional<std::chrono::seconds> left);
// "下传中: 35 行, 4120 字节, 距上个字节 3 秒"; "已等待 3 秒" while no byte has come
// since reading began; no seconds before reading begins.
std::string DownloadProgressText(std::size_t lines, std::size_t bytes,
                                 std::optional<std::chrono::seconds> quiet_for);

// How long a line of wire_bytes takes when no answer is awaited: each byte
// with its start, data, parity and stop bits at the baud rate, then the line
// delay.
std::chrono::milliseconds UnansweredLineTime(double wire_bytes, const CommSettings& settings);

class TransferStatus {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;

  // A download.
  explicit TransferStatus(Now now = Clock::now);
  // An upload of the records of job.
  explicit TransferStatus(const UploadJob& job, Now now = Clock::now);
  TransferStatus(const TransferStatus&) = delete;
  TransferStatus& operator=(const TransferStatus&) = delete;

  // The hooks for the transfer's thread; they refer to this object.
  ReceiveProgress DownloadHook();
  UploadProgress UploadHook();

  // The progress at this moment. An upload's time left comes from the line
  // delay and the baud rate of settings without acknowledgements, from the
  // pace so far with Ack/Nak, where the instrument decides the pace; it counts
  // down between records.
  ProgressReport Report(const CommSettings& settings) const;

 private:
  ProgressReport UploadReport(const CommSettings& settings, Clock::time_point now) const;
  ProgressReport DownloadReport(Clock::time_point now) const;

  const Now now_;
  const bool upload_;
  const std::size_t records_total_ = 0;
  const double wire_bytes_per_record_ = 0;  // on average, with framing and checks

  mutable std::mutex mutex_;
  // A download: lines and bytes, and when the last byte came (or reading began).
  std::size_t lines_ = 0;
  std::size_t bytes_ = 0;
  // An upload: records sent at the first and at the latest report, and when.
  std::size_t first_sent_ = 0;
  std::size_t sent_ = 0;
  Clock::time_point first_report_;
  std::optional<Clock::time_point> last_report_;
};

}  // namespace pqv
