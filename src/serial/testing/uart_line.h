// A serial line as a UART paces it, for what a pseudo-terminal cannot show: a
// pseudo-terminal takes any write at once and has no output queue, a real
// port queues what is written and lets it leave at its baud rate.
//
// The instrument may be set otherwise than the port (SetInstrument): what it
// answers then reaches the port as a UART set like the port receives it
// (uart_frames.h), with the framing and parity errors and breaks counted as
// the driver counts them.
//
// UartLine is the cable with the instrument at its far end; OpenUart() gives
// the transfer threads a port on it in place of OpenCommPort. Each byte takes
// ten bit times (start bit, eight bits, stop bit) at the baud rate of the
// settings the port was opened with. A byte written leaves the port when the
// bytes before it have left and its own ten bits have gone out; the
// instrument sees it at that moment, with that time. The port reports its
// queue, drains, and closing it throws away what has not left yet, as a real
// port does. What the instrument answers reaches the port at the same pace.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/cancel_token.h"
#include "serial/comm_port_setup.h"
#include "serial/testing/uart_frames.h"

namespace pqv::test {

class UartLine {
 public:
  using Clock = std::chrono::steady_clock;

  // A byte as the instrument got it: when its stop bit had gone out.
  struct Arrival {
    char byte;
    Clock::time_point at;
  };

  // The time ten bits take at baud.
  static Clock::duration ByteTime(std::uint32_t baud) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(10.0 / baud));
  }

  // The instrument's side. Every byte that has reached the instrument so far,
  // in order, with its time.
  std::vector<Arrival> Arrived() {
    std::lock_guard lock(mutex_);
    return ArrivedLocked(Clock::now());
  }
  // Waits until n bytes more than `after` have reached the instrument, or
  // `within` has passed; gives the bytes after `after` that have.
  std::string TakeAfter(std::size_t after, std::size_t n,
                        Clock::duration within = std::chrono::seconds(5)) {
    std::unique_lock lock(mutex_);
    const Clock::time_point deadline = Clock::now() + within;
    for (;;) {
      const Clock::time_point now = Clock::now();
      std::vector<Arrival> arrived = ArrivedLocked(now);
      if (arrived.size() >= after + n || now >= deadline) {
        std::string bytes;
        for (std::size_t i = after; i < std::min(arrived.size(), after + n); ++i) bytes += arrived[i].byte;
        return bytes;
      }
      // The next byte leaves at a time already known, unless the port throws
      // it away first (which notifies).
      Clock::time_point wake = deadline;
      if (arrived.size() < out_.size()) wake = std::min(wake, out_[arrived.size()].at);
      changed_.wait_until(lock, wake);
    }
  }
  // The instrument's own line settings, from now on.
  void SetInstrument(const LineSettings& settings) {
    std::lock_guard lock(mutex_);
    instrument_ = settings;
    instrument_set_ = true;
  }
  // The instrument sends bytes; they reach the port one byte time apart, or
  // as the port's UART makes them of the instrument's bits.
  void Answer(const std::string& bytes) {
    std::lock_guard lock(mutex_);
    Clock::time_point at = std::max(Clock::now(), last_in_);
    if (!instrument_set_) {
      for (char byte : bytes) {
        at += byte_time_;
        in_.push_back({byte, at});
      }
      last_in_ = at;
    } else {
      auto after = [at](double seconds) {
        return at + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
      };
      for (const UartByte& got : ReceiveAsUart(bytes, instrument_, port_line_)) {
        in_.push_back({got.byte, after(got.at)});
        if (got.framing_error || got.parity_error || got.brk) flawed_.push_back({after(got.at), got});
      }
      last_in_ = after(UartWave(bytes, instrument_).Duration());
    }
    changed_.notify_all();
  }
  // The errors counted on the line so far: those of the frames that have
  // reached the port, as a driver counts them when they come.
  LineErrorCounts Errors() {
    std::lock_guard lock(mutex_);
    LineErrorCounts errors;
    const Clock::time_point now = Clock::now();
    for (const Flawed& flawed : flawed_) {
      if (flawed.at > now) break;
      errors.framing += flawed.frame.framing_error;
      errors.parity += flawed.frame.parity_error;
      errors.breaks += flawed.frame.brk;
    }
    return errors;
  }

  // How many times a port was opened on the line, and the baud of the last.
  int Opened() {
    std::lock_guard lock(mutex_);
    return opened_;
  }
  std::uint32_t Baud() {
    std::lock_guard lock(mutex_);
    return baud_;
  }
  // How many reads of the port began while bytes written had not left yet:
  // waits for an answer that a slow line ate into.
  int ReadsBegunWithOutputQueued() {
    std::lock_guard lock(mutex_);
    return reads_with_output_queued_;
  }

 private:
  friend class UartPort;

  std::vector<Arrival> ArrivedLocked(Clock::time_point now) const {
    std::vector<Arrival> arrived;
    for (const Arrival& a : out_) {
      if (a.at > now) break;
      arrived.push_back(a);
    }
    return arrived;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint32_t baud_ = 0;
  LineSettings port_line_;
  LineSettings instrument_;
  bool instrument_set_ = false;
  // The frames with an error, in the order they reach the port.
  struct Flawed {
    Clock::time_point at;
    UartByte frame;
  };
  std::vector<Flawed> flawed_;
  Clock::duration byte_time_{};
  int opened_ = 0;
  int reads_with_output_queued_ = 0;
  // Written by the port, with the time each leaves it (has left, once past).
  std::vector<Arrival> out_;
  Clock::time_point last_out_{};
  // Sent by the instrument, with the time each reaches the port.
  std::deque<Arrival> in_;
  Clock::time_point last_in_{};
};

// The program's end of a UartLine.
class UartPort : public CommPort {
 public:
  using Clock = UartLine::Clock;

  UartPort(std::shared_ptr<UartLine> line, const LineSettings& settings, std::uint32_t read_timeout_ms,
           CancelToken& cancel)
      : line_(std::move(line)), cancel_(cancel), read_timeout_(read_timeout_ms) {
    {
      std::lock_guard lock(line_->mutex_);
      line_->baud_ = settings.baud;
      line_->port_line_ = settings;
      // A driver counts from the opening.
      std::erase_if(line_->flawed_, [now = Clock::now()](const UartLine::Flawed& flawed) { return flawed.at <= now; });
      line_->byte_time_ = UartLine::ByteTime(settings.baud);
      ++line_->opened_;
    }
    // Runs Interrupt() at once when already cancelled: not under the lock.
    cancel_.SetInterrupt([this] { Interrupt(); });
  }
  ~UartPort() override {
    cancel_.SetInterrupt({});
    DiscardOutput();
  }

  bool Read(char* buffer, std::size_t n, std::size_t* got) override {
    std::unique_lock lock(line_->mutex_);
    *got = 0;
    if (line_->ArrivedLocked(Clock::now()).size() < line_->out_.size()) ++line_->reads_with_output_queued_;
    const bool limited = read_timeout_.count() != 0;
    const Clock::time_point deadline = Clock::now() + read_timeout_;
    for (;;) {
      if (interrupted_) return false;
      const Clock::time_point now = Clock::now();
      while (*got < n && !line_->in_.empty() && line_->in_.front().at <= now) {
        buffer[(*got)++] = line_->in_.front().byte;
        line_->in_.pop_front();
      }
      if (*got == n || (limited && now >= deadline)) return true;
      Clock::time_point wake = limited ? deadline : now + std::chrono::hours(1);
      if (!line_->in_.empty()) wake = std::min(wake, line_->in_.front().at);
      line_->changed_.wait_until(lock, wake);
    }
  }
  bool Write(const char* data, std::size_t n) override {
    std::lock_guard lock(line_->mutex_);
    if (interrupted_) return false;
    Clock::time_point at = std::max(Clock::now(), line_->last_out_);
    for (std::size_t i = 0; i < n; ++i) {
      at += line_->byte_time_;
      line_->out_.push_back({data[i], at});
    }
    line_->last_out_ = at;
    line_->changed_.notify_all();
    return true;
  }
  bool Drain() override {
    std::unique_lock lock(line_->mutex_);
    const Clock::time_point all_left = line_->last_out_;
    line_->changed_.wait_until(lock, all_left, [this] { return interrupted_; });
    return !interrupted_ && Clock::now() >= all_left;
  }
  void DiscardInput() override {
    std::lock_guard lock(line_->mutex_);
    const Clock::time_point now = Clock::now();
    while (!line_->in_.empty() && line_->in_.front().at <= now) line_->in_.pop_front();
  }
  std::size_t DiscardOutput() override {
    std::lock_guard lock(line_->mutex_);
    const Clock::time_point now = Clock::now();
    std::size_t kept = line_->ArrivedLocked(now).size();
    std::size_t dropped = line_->out_.size() - kept;
    line_->out_.resize(kept);
    line_->last_out_ = std::min(line_->last_out_, now);
    line_->changed_.notify_all();
    return dropped;
  }
  bool LineErrors(LineErrorCounts* counts) override {
    *counts = line_->Errors();
    return true;
  }
  // Bytes written that have not left yet.
  std::size_t Queued() {
    std::lock_guard lock(line_->mutex_);
    return line_->out_.size() - line_->ArrivedLocked(Clock::now()).size();
  }

 private:
  void Interrupt() {
    std::lock_guard lock(line_->mutex_);
    interrupted_ = true;
    line_->changed_.notify_all();
  }

  std::shared_ptr<UartLine> line_;
  CancelToken& cancel_;
  std::chrono::milliseconds read_timeout_;
  bool interrupted_ = false;  // guarded by the line's mutex
};

// Opens a UartPort on the line with the line settings and read time-out of the
// host's settings at the moment of opening, as OpenCommPort would.
inline CommPortOpener OpenUart(std::shared_ptr<UartLine> line) {
  return [line](TransferHost& host, CancelToken& cancel) -> std::unique_ptr<CommPort> {
    const CommSettings settings = host.Settings();
    return std::make_unique<UartPort>(line, LineSettingsFor(settings),
                                      static_cast<std::uint32_t>(settings.timeout) * 1000u, cancel);
  };
}

// An instrument at the far end of a UartLine that gives `answer` to every
// line it gets whole (up to its LF), from its making until it is destroyed.
class AnsweringInstrument {
 public:
  AnsweringInstrument(std::shared_ptr<UartLine> line, std::string answer)
      : thread_([this, line = std::move(line), answer = std::move(answer)] {
          for (std::size_t seen = 0; !done_;) {
            const std::string byte = line->TakeAfter(seen, 1, std::chrono::milliseconds(20));
            if (byte.empty()) continue;
            ++seen;
            if (byte == "\n") line->Answer(answer);
          }
        }) {}
  ~AnsweringInstrument() {
    done_ = true;
    thread_.join();
  }
  AnsweringInstrument(const AnsweringInstrument&) = delete;
  AnsweringInstrument& operator=(const AnsweringInstrument&) = delete;

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace pqv::test
