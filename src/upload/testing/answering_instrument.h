// A TQX100 that takes an upload with Ack/Nak, played on the instrument's end
// of a pseudo-terminal for the tests of uploads killed part-way: each line
// the program sends is answered, after a pause, with ACK and two bytes that
// number it, and when each answer went out is kept, so that a test knows
// what the program had been told by any moment.
#pragma once

#include <gtest/gtest.h>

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

  std::size_t Lines() const { return sent_.size(); }

  // Whether kept holds the answers as they went out, in order and nothing
  // else, and at least all that had gone out by when.
  ::testing::AssertionResult Kept(const std::string& kept, Clock::time_point by) const {
    std::size_t due = 0;
    for (const auto& [at, until] : sent_) {
      if (at <= by) due = until;
    }
    if (due == 0) return ::testing::AssertionFailure() << "no answer had gone out by then";
    if (kept.size() < due) {
      return ::testing::AssertionFailure() << kept.size() << " bytes of answers kept, " << due << " due";
    }
    if (answered_.compare(0, kept.size(), kept) != 0) {
      return ::testing::AssertionFailure() << "the answers kept are not those sent, in order";
    }
    return ::testing::AssertionSuccess();
  }

 private:
  PseudoTerminal& line_;
  std::string wire_;
  std::size_t taken_ = 0;
  std::string answered_;
  std::vector<std::pair<Clock::time_point, std::size_t>> sent_;  // when, answers up to there
};

}  // namespace pqv::test
