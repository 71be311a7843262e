/*
 * Turns the counts a transfer's thread reports into progress text with a time estimate. The hooks
 * overwrite the counts and the time of the latest report under the mutex, and Report reads them
 * under the same mutex, so one text never mixes two updates. An upload's total and average record
 * size are fixed at construction; its time left is the time per record times the records left,
 * less what the current record has used. A download has no known total, so it shows how long the
 * line has been quiet instead.
 */
#include "upload/transfer_status.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/numbers.h"
#include "serial/comm_port_setup.h"

namespace pqv {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// "0:23", "12:05", "1:02:03".
std::string FormatDuration(seconds duration) {
  // A negative duration is shown as zero.
  const std::int64_t total = std::max<std::int64_t>(duration.count(), 0);
  auto two_digits = [](std::int64_t n) { return (n < 10 ? "0" : "") + FormatInteger(n); };
  const std::int64_t hours = total / 3600;
  // The remainder drops the minutes already counted as hours: 3725 s is 62 minutes, so 1 hour and
  // 2 minutes, and with the 5 seconds left over "1:02:05".
  const std::int64_t minutes = total / 60 % 60;
  std::string text = hours > 0 ? FormatInteger(hours) + ":" + two_digits(minutes)
                               : FormatInteger(minutes);
  return text + ":" + two_digits(total % 60);
}

// The bytes a record takes on the line beyond its own text, whatever the
// protocol: in mode 1 STX, the sequence digit, the three check characters,
// ETX, CR and LF; otherwise CR and LF.
std::size_t FramingBytes(std::uint16_t mode) { return mode == 1 ? 8 : 2; }

double WireBytesPerRecord(const UploadJob& job) {
  std::vector<std::string_view> records = RecordsToSend(job.buffer);
  // An empty job would otherwise divide zero by zero, and the NaN would spread into the time left.
  if (records.empty()) return 0;
  std::size_t bytes = 0;
  for (std::string_view record : records) bytes += record.size() + FramingBytes(job.mode);
  return static_cast<double>(bytes) / static_cast<double>(records.size());
}

}  // namespace

std::string UploadProgressText(std::size_t sent, std::size_t total, std::optional<seconds> left) {
  std::string text = "上传中: " + FormatInteger(static_cast<std::int64_t>(sent)) + "/" +
                     FormatInteger(static_cast<std::int64_t>(total)) + " 条记录";
  if (left) text += ", 约剩 " + FormatDuration(*left);
  return text;
}

std::string DownloadProgressText(std::size_t lines, std::size_t bytes,
                                 std::optional<seconds> quiet_for) {
  std::string text = "下传中: " + FormatInteger(static_cast<std::int64_t>(lines)) + " 行, " +
                     FormatInteger(static_cast<std::int64_t>(bytes)) + " 字节";
  if (quiet_for) {
    text += bytes > 0 ? ", 距上个字节 " : ", 已等待 ";
    text += FormatInteger(quiet_for->count()) + " 秒";
  }
  return text;
}

milliseconds UnansweredLineTime(double wire_bytes, const CommSettings& settings) {
  const LineSettings line = LineSettingsFor(settings);
  // 8N1 gives 1 + 8 + 0 + 1 = 10 bits and 7E2 gives 1 + 7 + 1 + 2 = 11. Any stop_bits value but 2
  // counts as one bit.
  const int bits_per_byte = 1 + line.data_bits + (line.parity != 0 ? 1 : 0) + (line.stop_bits == 2 ? 2 : 1);
  const double transmission_ms = wire_bytes * bits_per_byte * 1000.0 / line.baud;
  // Adding a half before the cast rounds to the nearest millisecond: 90 bytes of ten bits at 9600
  // baud take 93.75 ms, which becomes 94.
  return milliseconds(static_cast<std::int64_t>(transmission_ms + 0.5)) + milliseconds(settings.delay);
}

TransferStatus::TransferStatus(Now now) : now_(std::move(now)), upload_(false) {}

TransferStatus::TransferStatus(const UploadJob& job, Now now)
    : now_(std::move(now)),
      upload_(true),
      records_total_(RecordsToSend(job.buffer).size()),
      wire_bytes_per_record_(WireBytesPerRecord(job)) {}

ReceiveProgress TransferStatus::DownloadHook() {
  return [this](std::size_t lines_stored, std::size_t bytes_received) {
    const Clock::time_point now = now_();
    std::lock_guard lock(mutex_);
    lines_ = lines_stored;
    bytes_ = bytes_received;
    last_report_ = now;
  };
}

UploadProgress TransferStatus::UploadHook() {
  return [this](std::size_t records_sent, std::size_t) {
    const Clock::time_point now = now_();
    std::lock_guard lock(mutex_);
    // An empty last_report_ marks the first report. It becomes the baseline of the pace, so the
    // time spent before it is left out.
    if (!last_report_) {
      first_sent_ = records_sent;
      first_report_ = now;
    }
    sent_ = records_sent;
    last_report_ = now;
  };
}

ProgressReport TransferStatus::Report(const CommSettings& settings) const {
  const Clock::time_point now = now_();
  std::lock_guard lock(mutex_);
  return upload_ ? UploadReport(settings, now) : DownloadReport(now);
}

ProgressReport TransferStatus::UploadReport(const CommSettings& settings,
                                            Clock::time_point now) const {
  // The minimum keeps the unsigned subtraction from wrapping around if more records are reported
  // than the job holds.
  const std::size_t records_left = records_total_ - std::min(sent_, records_total_);
  std::optional<milliseconds> per_record;
  if (!settings.AckNak()) {
    per_record = UnansweredLineTime(wire_bytes_per_record_, settings);
  } else if (sent_ > first_sent_) {
    per_record = std::chrono::duration_cast<milliseconds>(*last_report_ - first_report_) /
                 static_cast<std::int64_t>(sent_ - first_sent_);
  }
  std::optional<seconds> left;
  if (per_record) {
    milliseconds remaining = *per_record * static_cast<std::int64_t>(records_left);
    // The record on the line now has been under way since the latest report,
    // for at most the time a record takes: a stalled record does not count
    // the others down.
    if (last_report_ && records_left > 0) {
      remaining -= std::min(std::chrono::duration_cast<milliseconds>(now - *last_report_), *per_record);
    }
    // Rounds up, so a started second still shows as a whole one.
    left = std::chrono::ceil<seconds>(remaining);
  }
  return {UploadProgressText(sent_, records_total_, left), sent_, records_total_};
}

ProgressReport TransferStatus::DownloadReport(Clock::time_point now) const {
  std::optional<seconds> quiet_for;
  // Rounds down, so only full seconds of quiet count.
  if (last_report_) quiet_for = std::chrono::floor<seconds>(now - *last_report_);
  return {DownloadProgressText(lines_, bytes_, quiet_for), 0, 0};
}

}  // namespace pqv
