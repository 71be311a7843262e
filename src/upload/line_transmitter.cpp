#include "upload/line_transmitter.h"

#include <chrono>

#include "core/wire_bytes.h"
#include "serial/comm_port_setup.h"
#include "upload/line_checks.h"

namespace pqv {
namespace {

// A failure's message, with the line errors' note below it where there is one.
void ShowFailure(const UploadLine& line, const char* notice) {
  line.host.ShowNoticeWithDetail(notice, UploadLineErrorNote(line));
}

// The bytes of a line on the wire: in mode 1 framed by STX and ETX, in every
// mode ended by CR LF.
std::string FrameLine(std::uint16_t mode, std::string_view text) {
  std::string framed;
  if (mode == 1) framed += wire::kStx;
  framed += text;
  if (mode == 1) framed += wire::kEtx;
  framed += wire::kCr;
  framed += wire::kLf;
  return framed;
}

// Writes the line byte by byte and waits until it has left the port: only
// then has the instrument got it, and only then may its pause or the wait for
// its answer begin. True when all of it left. A write or drain that failed
// shows "通讯失败"; a stop meanwhile throws away what had not left yet, as
// closing the port would, and the line counts only if all of it had left.
bool PutOnLine(const UploadLine& line, std::string_view text) {
  const bool written = WriteEachByte(line.port, FrameLine(line.mode, text));
  if (written && line.port.Drain()) return true;
  if (line.cancel.Cancelled()) return written && line.port.DiscardOutput() == 0;
  ShowLineFailed(line.host, line.port.FailureText(), UploadLineErrorNote(line));
  return false;
}

enum class Answer { kAck, kOther, kFailed };

// Reads an answer of `size` bytes; shows the message when none came. A
// cancelled upload fails without a message.
Answer ReadAnswer(const UploadLine& line, std::size_t size) {
  char answer[3] = {};
  std::size_t got = 0;
  bool read = line.port.Read(answer, size, &got);
  line.answers.Add(std::string_view(answer, got));
  if (line.cancel.Cancelled()) return Answer::kFailed;
  if (!read) {
    ShowFailure(line, "没收到返回信息");
    return Answer::kFailed;
  }
  if (got < size) {
    ShowFailure(line, "没收到应答信息");
    return Answer::kFailed;
  }
  return answer[0] == wire::kAck ? Answer::kAck : Answer::kOther;
}

}  // namespace

std::string UploadLineErrorNote(const UploadLine& line) {
  return PortLineErrorNote(line.port, line.answers, line.host.Settings());
}

std::string FinishRecord(std::string record, std::uint16_t mode, bool ack_nak,
                         std::int32_t& sequence_counter) {
  if (mode == 1) {
    record += SequenceDigit(sequence_counter);
    ++sequence_counter;
    record += XorCheckField(record);
  } else if (mode == 2 && ack_nak) {
    // The sum goes out as one raw byte whatever its value, 0x00 included.
    record += ',';
    record += SumCheckByte(record);
  }
  return record;
}

bool SendRecord(const UploadLine& line, std::string record, std::int32_t& sequence_counter,
                bool* went_out) {
  const CommSettings settings = line.host.Settings();
  const std::string finished =
      FinishRecord(std::move(record), line.mode, settings.AckNak(), sequence_counter);
  return TransmitLine(line, finished, settings, went_out);
}

bool TransmitLine(const UploadLine& line, std::string_view text, const CommSettings& settings,
                  bool* went_out) {
  if (went_out) *went_out = false;
  if (line.cancel.Cancelled()) return false;
  const bool answered = settings.AckNak() && (line.mode == 1 || line.mode == 2);
  if (!answered) {
    if (!PutOnLine(line, text)) return false;
    // The instrument has it, even if the delay is cancelled.
    if (went_out) *went_out = true;
    return line.cancel.Sleep(std::chrono::milliseconds(settings.delay));
  }
  // What waits on the line before the line goes out (stray bytes, the rest
  // of an answer that came out of step) is no answer to it.
  Answer answer = Answer::kFailed;
  if (line.mode == 1) {
    // The TQX100 answers three bytes; anything but ACK first asks for the
    // same line again, as long as it keeps answering and up to a limit.
    for (int refusals = 0;; ++refusals) {
      if (refusals == kMostRefusalsOfALine) {
        ShowFailure(line, "校验信息不正确");
        return false;
      }
      if (line.cancel.Cancelled()) return false;
      line.port.DiscardInput();
      if (!PutOnLine(line, text)) return false;
      answer = ReadAnswer(line, 3);
      if (answer != Answer::kOther) break;
    }
  } else {
    // The TQX200/250 answers one byte and a refused line is not repeated.
    line.port.DiscardInput();
    if (!PutOnLine(line, text)) return false;
    answer = ReadAnswer(line, 1);
    if (answer == Answer::kOther) ShowFailure(line, "校验信息不正确");
  }
  if (went_out) *went_out = answer == Answer::kAck;
  return answer == Answer::kAck;
}

}  // namespace pqv
