#include "upload/line_transmitter.h"

#include <chrono>

#include "serial/comm_port_setup.h"
#include "upload/line_checks.h"

namespace pqv {
namespace {

bool WriteByte(CommPort& port, char byte) { return port.Write(&byte, 1); }

// The line, byte by byte, with the framing of the mode. False as soon as a
// write fails: nothing more of the line is sent.
bool WriteFramed(const UploadLine& line, std::string_view text) {
  if (line.mode == 1 && !WriteByte(line.port, wire::kStx)) return false;
  for (char byte : text) {
    if (!WriteByte(line.port, byte)) return false;
  }
  if (line.mode == 1 && !WriteByte(line.port, wire::kEtx)) return false;
  return WriteByte(line.port, wire::kCr) && WriteByte(line.port, wire::kLf);
}

// A write failed: the message, unless the upload was cancelled (that too
// makes the port's writes fail).
bool WriteFailed(const UploadLine& line) {
  if (!line.cancel.Cancelled()) ShowLineFailed(line.host, line.port.FailureText());
  return false;
}

enum class Answer { kAck, kOther, kFailed };

// Reads an answer of `size` bytes; shows the message when none came. A
// cancelled upload fails without a message.
Answer ReadAnswer(const UploadLine& line, std::size_t size) {
  char answer[3] = {};
  std::size_t got = 0;
  bool read = line.port.Read(answer, size, &got);
  if (line.cancel.Cancelled()) return Answer::kFailed;
  if (!read) {
    line.host.ShowNotice("没收到返回信息");
    return Answer::kFailed;
  }
  if (got < size) {
    line.host.ShowNotice("没收到应答信息");
    return Answer::kFailed;
  }
  return answer[0] == wire::kAck ? Answer::kAck : Answer::kOther;
}

// Writes the line and reads its answer of `size` bytes. What waits on the
// line before is no answer to it (stray bytes, the rest of an answer that
// came out of step): it is discarded first.
Answer SendAndRead(const UploadLine& line, std::string_view text, std::size_t size) {
  line.port.DiscardInput();
  if (!WriteFramed(line, text)) {
    WriteFailed(line);
    return Answer::kFailed;
  }
  return ReadAnswer(line, size);
}

// One line with the settings of the moment it was finished in.
bool TransmitWith(const UploadLine& line, std::string_view text, const CommSettings& settings,
                  bool* went_out) {
  if (went_out) *went_out = false;
  if (line.cancel.Cancelled()) return false;
  Answer answer = Answer::kFailed;
  if (line.mode == 1 && settings.AckNak()) {
    // The TQX100 answers three bytes; anything but ACK first asks for the
    // same line again, as long as it keeps answering and up to a limit.
    for (int refusals = 0;; ++refusals) {
      if (refusals == kMostRefusalsOfALine) {
        line.host.ShowNotice("校验信息不正确");
        return false;
      }
      if (line.cancel.Cancelled()) return false;
      answer = SendAndRead(line, text, 3);
      if (answer != Answer::kOther) break;
    }
  } else if (line.mode == 2 && settings.AckNak()) {
    // The TQX200/250 answers one byte and a refused line is not repeated.
    answer = SendAndRead(line, text, 1);
    if (answer == Answer::kOther) line.host.ShowNotice("校验信息不正确");
  } else {
    if (!WriteFramed(line, text)) return WriteFailed(line);
    // Written whole: the instrument has it, even if the delay is cancelled.
    if (went_out) *went_out = true;
    return line.cancel.Sleep(std::chrono::milliseconds(settings.delay));
  }
  if (went_out) *went_out = answer == Answer::kAck;
  return answer == Answer::kAck;
}

}  // namespace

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
  CommSettings settings = line.host.Settings();
  std::string finished =
      FinishRecord(std::move(record), line.mode, settings.AckNak(), sequence_counter);
  return TransmitWith(line, finished, settings, went_out);
}

bool TransmitLine(const UploadLine& line, std::string_view text, bool* went_out) {
  return TransmitWith(line, text, line.host.Settings(), went_out);
}

}  // namespace pqv
