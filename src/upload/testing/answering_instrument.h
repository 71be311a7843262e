// A TQX100 that takes an upload with Ack/Nak, played on the instrument's end
// of a pseudo-terminal for the tests of uploads killed part-way: each line
// the program sends is answered, after a pause, with ACK and two bytes that
// number it, and when each answer went out is kept, so that a test knows
// what the program had been told by any moment.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "serial/pseudo_terminal.h"

namespace pqv::test {

class AnsweringInstrument {
 public:
  using Clock = std::chrono::steady_clock;

  explicit AnsweringInstrument(PseudoTerminal& line) : line_(line) {}

  // Answers every line that comes for this long.
  void AnswerFor(std::chrono::milliseconds time, std::chrono::milliseconds pause) {
    for (const auto end = Clock::now() + time; Clock::now() < end;) {
      wire_ += line_.Read(4096, std::chrono::milliseconds(20));
      for (std::size_t at; (at = wire_.find("\r\n", taken_)) != std::string::npos;) {
        taken_ = at + 2;
        std::this_thread::sleep_for(pause);
        const int number = static_cast<int>(sent_.size());
        std::string answer = "\x06";
        answer += static_cast<char>('0' + number % 10);
        answer += static_cast<char>('A' + number / 10 % 26);
        line_.Write(answer);
        answered_ += answer;
        sent_.emplace_back(Clock::now(), answered_.size());
      }
    }
  }

  // Every answer sent, in order.
  const std::string& Answered() const { return answered_; }
  // The answers that had gone out by when.
  std::string AnsweredBy(Clock::time_point when) const {
    std::size_t size = 0;
    for (const auto& [at, until] : sent_) {
      if (at <= when) size = until;
    }
    return answered_.substr(0, size);
  }
  std::size_t Lines() const { return sent_.size(); }

 private:
  PseudoTerminal& line_;
  std::string wire_;
  std::size_t taken_ = 0;
  std::string answered_;
  std::vector<std::pair<Clock::time_point, std::size_t>> sent_;  // when, answers up to there
};

}  // namespace pqv::test
