#include "tools/tool_upload_receiver.h"

#include "core/numbers.h"
#include "upload/line_checks.h"

namespace pqv {
namespace {

constexpr std::string_view kHeaderRecords[] = {
    "F00F000",
    "Site1     +00001.000000200020-100000S113",
};

std::string Printable(std::string_view bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F) {
      text += static_cast<char>(c);
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      text += "\\x";
      text += kHex[c >> 4];
      text += kHex[c & 15];
    }
  }
  return text;
}

}  // namespace

UploadReceiver::UploadReceiver(UploadReceiverOptions options) : options_(options) {}

std::string UploadReceiver::Take(std::string_view bytes) {
  pending_.append(bytes);
  // A TQX100 line ends with ETX CR LF, the others with CR LF; the first line
  // end closes the line (a TQX200/250 sum byte may itself be a CR or LF).
  std::string_view end = options_.mode == 1 ? "\x03\r\n" : "\r\n";
  std::string answer;
  std::size_t at;
  while (!summary_.end_marker && (at = pending_.find(end)) != std::string::npos) {
    std::string line = pending_.substr(0, at + end.size() - 2);
    pending_.erase(0, at + end.size());
    answer += TakeLine(line);
  }
  return answer;
}

bool UploadReceiver::AllTaken() const {
  return summary_.errors == 0 && summary_.ignored == 0 && summary_.cut_short == 0 &&
         last_refused_.empty() && pending_.empty();
}

std::string UploadReceiver::TakeLine(const std::string& line) {
  if ((options_.mode == 1 && line == "\x02\x04\x03") ||
      ((options_.mode == 3 || (options_.mode == 2 && options_.eot_ends)) && line == "\x04")) {
    summary_.end_marker = true;
    return {};
  }
  int number = ++summary_.lines;
  if (options_.silent_after >= 0 && number > options_.silent_after) {
    ++summary_.ignored;
    return {};
  }
  if (!last_refused_.empty() && line == last_refused_) ++summary_.repeats;

  bool answered = options_.ack_nak && (options_.mode == 1 || options_.mode == 2);
  // The sequence digit tells a TQX100 that a line is the one it has just
  // taken, sent again because its answer was not understood: it is
  // acknowledged again and not kept twice.
  if (answered && options_.mode == 1 && !last_accepted_.empty() && line == last_accepted_) {
    ++summary_.taken_again;
    return WithNoise(std::string{wire::kAck, wire::kCr, wire::kLf});
  }

  bool header = options_.mode == 1 && summary_.records == 0 && summary_.headers < 2 &&
                line == std::string(1, wire::kStx) + std::string(kHeaderRecords[summary_.headers]) +
                            wire::kEtx;
  std::string record;
  std::string reason;
  bool sound = header || CheckLine(line, &record, &reason);
  if (!sound) {
    ++summary_.errors;
    errors_.push_back("line " + FormatInteger(number) + ": " + reason + " in \"" +
                      Printable(line) + "\"");
  }

  bool accept = sound;
  if (answered && summary_.refused < options_.nak_first) accept = false;
  bool short_answer = answered && number == options_.short_answer;
  if (short_answer) accept = false;

  if (!header && (accept || !answered)) ++expected_counter_;
  if (accept) {
    last_refused_.clear();
    last_accepted_ = line;
    if (header) {
      ++summary_.headers;
    } else {
      records_.push_back(record);
      ++summary_.records;
    }
  }
  if (!answered) return {};
  if (short_answer) {
    ++summary_.cut_short;
    // Fewer bytes than the instrument's answer has: ACK alone, or nothing.
    return options_.mode == 1 ? std::string{wire::kAck, wire::kCr} : std::string();
  }
  if (!accept) {
    last_refused_ = line;
    last_accepted_.clear();
    ++summary_.refused;
  }
  char first = accept ? wire::kAck : wire::kNak;
  return WithNoise(options_.mode == 1 ? std::string{first, wire::kCr, wire::kLf} : std::string(1, first));
}

std::string UploadReceiver::WithNoise(std::string answer) {
  ++answers_;
  if (options_.noise_every <= 0 || answers_ % options_.noise_every != 0) return answer;
  // What a noisy line makes of nothing, and the answer's own bytes out of
  // place; never an ACK, which would accept a line for the instrument.
  static constexpr char kNoise[] = {'\r', '\n', wire::kNak, '\0', '\x7f', '\xff', 'x'};
  std::string noise;
  for (int i = 0; i < options_.noise_bytes; ++i) noise += kNoise[(answers_ + i) % sizeof kNoise];
  ++summary_.noisy;
  return noise + answer;
}

bool UploadReceiver::CheckLine(const std::string& line, std::string* record,
                               std::string* reason) {
  std::string_view text = line;
  if (options_.mode == 1) {
    if (text.size() < 2 || text.front() != wire::kStx || text.back() != wire::kEtx) {
      *reason = "no STX ... ETX framing";
      return false;
    }
    return CheckTqx100(text.substr(1, text.size() - 2), record, reason);
  }
  if (options_.mode == 2 && options_.ack_nak) return CheckSum(text, record, reason);
  if (text.empty()) {
    *reason = "empty line";
    return false;
  }
  *record = line;
  return true;
}

bool UploadReceiver::CheckTqx100(std::string_view body, std::string* record,
                                 std::string* reason) {
  // record, digit, then a check of three characters, or four for -100..-128;
  // the digit before the check is never a minus sign.
  std::size_t check_size = body.size() >= 6 && body[body.size() - 4] == '-' ? 4 : 3;
  if (body.size() < check_size + 2) {
    *reason = "too short for record, digit and check";
    return false;
  }
  std::size_t digit_at = body.size() - check_size - 1;
  char digit = body[digit_at];
  char expected = SequenceDigit(expected_counter_);
  if (digit != expected) {
    *reason = std::string("sequence digit ") + Printable(std::string_view(&digit, 1)) +
              ", expected " + expected;
    return false;
  }
  std::string_view check = body.substr(digit_at + 1);
  std::string want = XorCheckField(body.substr(0, digit_at + 1));
  if (check != want) {
    *reason = "check " + Printable(check) + ", expected " + want;
    return false;
  }
  *record = std::string(body.substr(0, digit_at));
  return true;
}

bool UploadReceiver::CheckSum(std::string_view body, std::string* record, std::string* reason) {
  if (body.size() < 3 || body[body.size() - 2] != ',') {
    *reason = "no comma and sum byte";
    return false;
  }
  char sum = body.back();
  char want = SumCheckByte(body.substr(0, body.size() - 1));
  if (sum != want) {
    *reason = "sum byte " + Printable(std::string_view(&sum, 1)) + ", expected " +
              Printable(std::string_view(&want, 1));
    return false;
  }
  *record = std::string(body.substr(0, body.size() - 2));
  return true;
}

}  // namespace pqv
