#include "upload/line_transmitter.h"

#include <chrono>

#include "upload/line_checks.h"

namespace pqv {
namespace {

void WriteByte(CommPort& port, char byte) {
  // Write results are not examined: a broken line shows as a missing answer.
  port.Write(&byte, 1);
}

void WriteFramed(const UploadLine& line, std::string_view text) {
  if (line.mode == 1) WriteByte(line.port, wire::kStx);
  for (char byte : text) WriteByte(line.port, byte);
  if (line.mode == 1) WriteByte(line.port, wire::kEtx);
  WriteByte(line.port, wire::kCr);
  WriteByte(line.port, wire::kLf);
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

// One line with the settings of the moment it was finished in.
bool TransmitWith(const UploadLine& line, std::string_view text, const CommSettings& settings) {
  if (line.cancel.Cancelled()) return false;
  if (line.mode == 1 && settings.AckNak()) {
    // The TQX100 answers three bytes; anything but ACK first asks for the
    // same line again, for as long as it keeps answering.
    for (;;) {
      if (line.cancel.Cancelled()) return false;
      WriteFramed(line, text);
      Answer answer = ReadAnswer(line, 3);
      if (answer != Answer::kOther) return answer == Answer::kAck;
    }
  }
  WriteFramed(line, text);
  if (line.mode == 2 && settings.AckNak()) {
    // The TQX200/250 answers one byte and a refused line is not repeated.
    Answer answer = ReadAnswer(line, 1);
    if (answer == Answer::kOther) line.host.ShowNotice("校验信息不正确");
    return answer == Answer::kAck;
  }
  return line.cancel.Sleep(std::chrono::milliseconds(settings.delay));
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

bool SendRecord(const UploadLine& line, std::string record, std::int32_t& sequence_counter) {
  CommSettings settings = line.host.Settings();
  std::string finished =
      FinishRecord(std::move(record), line.mode, settings.AckNak(), sequence_counter);
  return TransmitWith(line, finished, settings);
}

bool TransmitLine(const UploadLine& line, std::string_view text) {
  return TransmitWith(line, text, line.host.Settings());
}

}  // namespace pqv
