/*
 * Runs a download or an upload and keeps its facts, bytes and result in the archive; with no
 * archive the transfer runs plainly. A download hands its recorder to the receive procedure. An
 * upload is recorded from outside: a host wrapped around the real one copies the text written to
 * the window, and a wrapped port collects the answers. Once the procedure returns, its outcome is
 * turned into the result text that Finish stores, and is returned unchanged.
 */
#include "archive/archived_transfers.h"

#include <mutex>

#include "archive/answer_tap_port.h"
#include "archive/stored_facts.h"
#include "archive/transfer_recorder.h"
#include "serial/com_port_names.h"
#include "serial/comm_port_setup.h"
#include "serial/serial_port.h"

namespace pqv::archive {
namespace {

// The host of a transfer as the archive sees it: everything passes through,
// what the transfer writes into the window goes to the recorder as it is
// written, and its last message is kept.
class RecordingHost : public TransferHost, private TextWindow {
 public:
  // Only references are kept, so the host, its window and the recorder must outlive this object.
  RecordingHost(TransferHost& host, TransferRecorder& recorder)
      : host_(host), window_(host.Window()), recorder_(recorder) {}

  // Hands out this object instead of the real window, so that what the transfer writes passes
  // through the private overrides below.
  TextWindow& Window() override { return *this; }
  void ShowNotice(const std::string& text) override {
    Keep(text);
    host_.ShowNotice(text);
  }
  void ShowNoticeWithDetail(const std::string& text, const std::string& detail) override {
    // Only the text can become the archived result; the detail is shown but not kept.
    Keep(text);
    host_.ShowNoticeWithDetail(text, detail);
  }
  CommSettings Settings() const override { return host_.Settings(); }

  std::string LastNotice() {
    // The lock also covers the copy that is returned, so a notice arriving meanwhile cannot change
    // it halfway.
    std::lock_guard lock(mutex_);
    return last_notice_;
  }

 private:
  void Select(std::ptrdiff_t start, std::ptrdiff_t end) override { window_.Select(start, end); }
  void ShowCaret() override { window_.ShowCaret(); }
  void Clear() override { window_.Clear(); }
  void ReplaceSelection(const std::string& text) override {
    Write(text);
    window_.ReplaceSelection(text);
  }
  void SetReadOnly(bool on) override { window_.SetReadOnly(on); }
  // Not recorded: only text added by ReplaceSelection or AppendAtEnd counts as echo.
  void SetText(const std::string& text) override { window_.SetText(text); }
  std::string Text() const override { return window_.Text(); }
  void AppendAtEnd(const std::string& text) override {
    Write(text);
    window_.AppendAtEnd(text);
  }

  void Keep(const std::string& text) {
    std::lock_guard lock(mutex_);
    last_notice_ = text;
  }
  void Write(const std::string& text) {
    for (char byte : text) recorder_.Received(byte);
  }

  TransferHost& host_;
  TextWindow& window_;
  TransferRecorder& recorder_;
  std::mutex mutex_;
  std::string last_notice_;
};

}  // namespace

std::string SettingsText(const CommSettings& settings) {
  const LineSettings line = LineSettingsFor(settings);
  std::string framing = std::to_string(line.baud) + " " + std::to_string(line.data_bits);
  // Parity 1 gives O, 2 gives E and anything else N, so 9600 baud with 8 data bits, parity 0 and
  // one stop bit reads "9600 8N1".
  framing += line.parity == 1 ? 'O' : line.parity == 2 ? 'E' : 'N';
  framing += line.stop_bits == 2 ? '2' : '1';
  return StoredFact(settings.AckNak() ? kFactSettingsAckNak : kFactSettingsNoProtocol,
                    {framing, std::to_string(settings.timeout), std::to_string(settings.delay)});
}

TransferFacts FactsNow(const CommSettings& settings, const char* kind, int mode) {
  TransferFacts facts;
  facts.kind = kind;
  // The start is the moment of this call, so the facts have to be made right before the transfer.
  facts.started_ms = NowMs();
  facts.mode = mode;
  facts.port = ComPortName(settings.port);
  facts.device = ComPortDevice(settings.port);
  facts.settings = SettingsText(settings);
  return facts;
}

const char* DownloadResult(ReceiveOutcome outcome) {
  switch (outcome) {
    case ReceiveOutcome::kEndByte: return kResultCompleted;
    case ReceiveOutcome::kTimedOut: return kNoticeReceiveTimeout;
    case ReceiveOutcome::kCancelled: return kResultStopped;
    // Takes in every outcome not named above, so a value added to the enum is archived as a failed
    // receive until it gets its own case.
    default: return kNoticeReceiveFailed;
  }
}

ReceiveOutcome ReceiveArchived(Archive* archive, TransferHost& host, std::uint16_t mode, CancelToken& cancel,
                               const ReceiveProgress& progress) {
  if (!archive) return ReceiveThreadProc(host, mode, cancel, progress);
  TransferRecorder recorder(*archive, FactsNow(host.Settings(), kKindDownload, mode));
  const ReceiveOutcome outcome = ReceiveThreadProc(host, mode, cancel, progress, OpenCommPort, &recorder);
  recorder.Finish(DownloadResult(outcome));
  return outcome;
}

UploadOutcome SendArchived(Archive* archive, TransferHost& host, UploadJob job, const std::string& upload_kind,
                           const std::string& source_text, CancelToken& cancel, const UploadProgress& progress,
                           const CommPortOpener& open_port) {
  if (!archive) return SendThreadProc(host, std::move(job), cancel, progress, open_port);
  TransferFacts facts = FactsNow(host.Settings(), kKindUpload, job.mode);
  facts.upload_kind = upload_kind;
  facts.source_text = source_text;
  // Copied, like the mode above, before the job is moved into the send procedure; afterwards its
  // contents can no longer be relied on.
  facts.records = job.buffer;
  // The echo is kept as each record goes out: a killed upload leaves the
  // records the instrument had.
  TransferRecorder recorder(*archive, std::move(facts));
  // The send procedure is never given the recorder, so the beginning has to be told to it here.
  recorder.Began();
  RecordingHost recording(host, recorder);
  std::string answers;
  // The port the send thread opens, with what it reads handed on: the answers.
  auto open_tapped = [&answers, &open_port](TransferHost& on, CancelToken& cancelled) -> std::unique_ptr<CommPort> {
    std::unique_ptr<CommPort> port = open_port(on, cancelled);
    // A port that did not open is passed on as null, so the send procedure sees the failure itself
    // and not a wrapper around nothing.
    if (!port) return nullptr;
    return std::make_unique<AnswerTapPort>(std::move(port), [&answers](std::string_view bytes) { answers.append(bytes); });
  };
  const UploadOutcome outcome = SendThreadProc(recording, std::move(job), cancel, progress, open_tapped);
  // A failed upload takes the last notice it showed as its result, so the archive says what the
  // user was told.
  std::string result = outcome == UploadOutcome::kCompleted   ? kResultCompleted
                       : outcome == UploadOutcome::kCancelled ? kResultStopped
                                                              : recording.LastNotice();
  // A failure that showed no notice would otherwise be stored with an empty result.
  if (result.empty()) result = kNoticeLineFailed;
  // The answers were gathered in memory and go to the recorder in one piece here, unlike the echo.
  recorder.Finish(result, answers);
  return outcome;
}

}  // namespace pqv::archive
