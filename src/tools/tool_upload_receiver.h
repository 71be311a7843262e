// The instrument's side of an upload, as the simulator plays it: splits what
// arrives into lines, checks each line's framing, sequence digit and XOR check
// (TQX100) or sum byte (TQX200/250), keeps the records it accepts and says
// what to answer. Fault options let it refuse, cut answers short, go silent or
// put noise before its answers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pqv {

struct UploadReceiverOptions {
  int mode = 1;           // 1 TQX100, 2 TQX200/250, 3 PQV900
  bool ack_nak = false;   // answer each line (modes 1 and 2)
  int nak_first = 0;      // refuse the first K answered lines, whatever they hold
  int short_answer = 0;   // the answer to this line (counted from 1) is cut short; 0 none
  int silent_after = -1;  // after this many lines, answer and take nothing more; -1 never
  int noise_every = 0;    // noise before every this many-th answer; 0 never
  int noise_bytes = 1;    // how many bytes of noise, never an ACK among them
  // In mode 2 too, a line of EOT alone is the end marker: the program ends a
  // mode-3 upload (an alignment) with it, which looks like mode 2 until then.
  bool eot_ends = false;
};

struct UploadSummary {
  int lines = 0;      // lines received, the end marker not counted
  int headers = 0;    // TQX100 header records taken
  int records = 0;    // records accepted
  int repeats = 0;    // lines that repeated a refused line byte for byte
  int taken_again = 0;  // TQX100 lines that repeated the line just accepted: acknowledged, not kept twice
  int noisy = 0;      // answers sent with noise before them
  int refused = 0;    // NAK answers sent
  int cut_short = 0;  // answers sent short
  int ignored = 0;    // lines that came after going silent
  int errors = 0;     // lines with bad framing, digit, check or sum
  bool end_marker = false;
};

class UploadReceiver {
 public:
  explicit UploadReceiver(UploadReceiverOptions options);

  // Takes bytes as they arrive; returns the bytes to answer with (often none).
  std::string Take(std::string_view bytes);

  bool EndMarkerSeen() const { return summary_.end_marker; }
  // Bytes after the last complete line (an unfinished line at the end).
  std::size_t PendingBytes() const { return pending_.size(); }
  const UploadSummary& Summary() const { return summary_; }
  // True when every line has been taken: none refused, cut short or ignored at
  // the end, no error and no unfinished line.
  bool AllTaken() const;
  const std::vector<std::string>& Records() const { return records_; }
  // One text per error, "line N: ..." in order.
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  std::string TakeLine(const std::string& line);
  // The record of a line when it is sound, or false with the reason.
  bool CheckLine(const std::string& line, std::string* record, std::string* reason);
  bool CheckTqx100(std::string_view body, std::string* record, std::string* reason);
  bool CheckSum(std::string_view body, std::string* record, std::string* reason);
  // The answer as it goes on the line, with noise before it when its turn has come.
  std::string WithNoise(std::string answer);

  UploadReceiverOptions options_;
  UploadSummary summary_;
  std::string pending_;
  std::string last_refused_;
  std::string last_accepted_;
  int answers_ = 0;
  std::int32_t expected_counter_ = 0;
  std::vector<std::string> records_;
  std::vector<std::string> errors_;
};

}  // namespace pqv
