/*
 * Plays the instrument's side of a pseudo-terminal. Bytes travel through the master descriptor,
 * while a second descriptor on the device side shows what the program has left unread and can
 * discard it. Open builds everything, and prints the path only once the link and the inotify watch
 * have been set up. Send blocks and paces itself; SendWhatFits returns at once and keeps its
 * pacing state between calls, so its caller must come back for the rest. Blocking loops wait in
 * short slices to notice a cancel.
 */
#include "tools/sim_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <thread>

namespace pqv::sim {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string ErrorText(int error) { return std::generic_category().message(error); }

bool MakeLink(const std::string& link, const std::string& device, std::string* error) {
  struct stat status{};
  // lstat examines the link itself, so a dangling one left by an earlier run is found and
  // replaced; stat would fail on it, and symlink would then fail with EEXIST.
  if (lstat(link.c_str(), &status) == 0) {
    if (!S_ISLNK(status.st_mode)) {
      *error = link + ": exists and is not a symbolic link";
      return false;
    }
    unlink(link.c_str());
  }
  if (symlink(device.c_str(), link.c_str()) != 0) {
    *error = link + ": " + ErrorText(errno);
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<SimLine> SimLine::Open(const std::string& link, std::uint32_t baud, CancelToken& cancel,
                                       std::string* error) {
  std::unique_ptr<PseudoTerminal> pty = PseudoTerminal::Create(error);
  if (!pty) return nullptr;
  // Held for the line's whole life: on Linux a master whose device nobody has open reports a
  // hang-up, which would otherwise happen between two programs. O_NOCTTY keeps the device from
  // becoming the simulator's controlling terminal.
  int probe = open(pty->SlavePath().c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (probe < 0) {
    *error = pty->SlavePath() + ": " + ErrorText(errno);
    return nullptr;
  }
  if (!link.empty() && !MakeLink(link, pty->SlavePath(), error)) {
    // No SimLine owns the descriptor yet, so it is closed by hand here.
    close(probe);
    return nullptr;
  }
  // Non-blocking, so that a program that stops reading cannot hold up a cancel.
  fcntl(pty->MasterFd(), F_SETFL, fcntl(pty->MasterFd(), F_GETFL) | O_NONBLOCK);
  std::unique_ptr<SimLine> line(new SimLine(std::move(pty), probe, link, baud, cancel));
  std::printf("%s\n", line->Device().c_str());
  // Standard output into a pipe is buffered in full; without the flush a script waiting for the
  // path would not see it.
  std::fflush(stdout);
  return line;
}

SimLine::SimLine(std::unique_ptr<PseudoTerminal> pty, int probe, std::string link, std::uint32_t baud,
                 CancelToken& cancel)
    : pty_(std::move(pty)), probe_(probe), link_(std::move(link)), baud_(baud), cancel_(cancel) {
  // Watched from before the device is made known, and after the simulator's
  // own descriptors were opened.
  watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // Failure here is not fatal: watch_ becomes -1, SeesPortEvents turns false and the line still
  // carries bytes.
  if (watch_ >= 0 && inotify_add_watch(watch_, Device().c_str(), IN_OPEN | IN_CLOSE) < 0) {
    close(watch_);
    watch_ = -1;
  }
}

SimLine::~SimLine() {
  if (!link_.empty()) {
    // Only our own link: someone may have pointed it elsewhere meanwhile.
    char target[4096];
    // readlink adds no terminating null, so the string is built from the returned length. Device()
    // is still valid, since pty_ is destroyed after this body.
    ssize_t n = readlink(link_.c_str(), target, sizeof target);
    if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == Device()) unlink(link_.c_str());
  }
  close(probe_);
  if (watch_ >= 0) close(watch_);
}

bool SimLine::Write(const char* bytes, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    if (cancel_.Cancelled()) return false;
    ssize_t written = ::write(pty_->MasterFd(), bytes + done, n - done);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno != EAGAIN && errno != EINTR) return false;
    // The device's input queue is full until the program reads.
    pollfd p{pty_->MasterFd(), POLLOUT, 0};
    // The 100 ms limit bounds how long a cancel goes unnoticed while the queue stays full.
    poll(&p, 1, 100);
  }
  return true;
}

std::string SimLine::Receive(std::size_t max, std::chrono::milliseconds within) {
  pollfd p{pty_->MasterFd(), POLLIN, 0};
  // A zero time makes poll return at once. Timeout, poll error and a hang-up without data all come
  // back as an empty string.
  if (poll(&p, 1, static_cast<int>(within.count())) <= 0 || !(p.revents & POLLIN)) return {};
  std::string bytes(max, '\0');
  ssize_t n = ::read(pty_->MasterFd(), bytes.data(), max);
  bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return bytes;
}

bool SimLine::Send(const std::string& bytes) {
  if (baud_ == 0) return Write(bytes.data(), bytes.size());
  // Each byte leaves when its ten bit times are due; late bytes go together.
  const auto start = Clock::now();
  const double byte_seconds = 10.0 / baud_;
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    if (cancel_.Cancelled()) return false;
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    // The added 1 lets the first byte go at once. At 9600 baud a byte takes about 1.04 ms, so 5 ms
    // after the start 4 + 1 = 5 bytes are due.
    const auto due = std::min(bytes.size(), static_cast<std::size_t>(elapsed / byte_seconds) + 1);
    if (due > sent) {
      if (!Write(bytes.data() + sent, due - sent)) return false;
      sent = due;
      continue;
    }
    // Reckoned from start, not from now, so that oversleeping does not add up over a long text.
    const auto next = start + std::chrono::duration<double>(static_cast<double>(sent) * byte_seconds);
    std::this_thread::sleep_until(next);
  }
  return true;
}

bool SimLine::WaitFor(char byte) {
  while (!cancel_.Cancelled()) {
    // One byte at a time, so that whatever follows the awaited byte stays in the line for the next
    // read.
    std::string got = pty_->Read(1, 100ms);
    if (got.size() == 1 && got[0] == byte) return true;
  }
  return false;
}

bool SimLine::WaitUntilRead() {
  // Right after a write the last bytes may still be on their way into the
  // device's input queue; only a queue that stays empty for a while is read.
  for (int quiet = 0; quiet < 10;) {
    if (cancel_.Cancelled()) return false;
    int unread = 0;
    if (ioctl(probe_, FIONREAD, &unread) != 0) return true;
    quiet = unread == 0 ? quiet + 1 : 0;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

std::size_t SimLine::BytesDue(std::size_t n) {
  if (baud_ == 0) return n;
  // Calls come every few milliseconds while bytes wait; a line that has had
  // nothing to send for longer than that starts a new burst, whose first
  // byte is due one byte time after it begins.
  constexpr double kIdleAfterSeconds = 0.05;
  const double byte_seconds = 10.0 / baud_;
  const Clock::time_point now = Clock::now();
  double elapsed = std::chrono::duration<double>(now - burst_start_).count();
  // Without this reset, idle time would count as credit and the next bytes would leave in one
  // lump. The zero burst_sent_ and default burst_start_ normally make the first call start a burst
  // too.
  if (elapsed - static_cast<double>(burst_sent_) * byte_seconds > kIdleAfterSeconds) {
    burst_start_ = now;
    burst_sent_ = 0;
    elapsed = 0;
  }
  const auto due = static_cast<std::size_t>(elapsed / byte_seconds);
  // At 9600 baud, 30 ms into a burst, 28 bytes are due; with 20 already sent, 8 more may go.
  return due > burst_sent_ ? std::min(n, due - burst_sent_) : 0;
}

std::size_t SimLine::SendWhatFits(std::string_view bytes) {
  bytes = bytes.substr(0, BytesDue(bytes.size()));
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = ::write(pty_->MasterFd(), bytes.data() + done, bytes.size() - done);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
    } else if (!(written < 0 && errno == EINTR)) {
      break;  // full until the program reads
    }
  }
  // Counts just what the device accepted; refused bytes remain due.
  burst_sent_ += done;
  return done;
}

bool ParseBaud(const std::string& text, std::uint32_t* baud) {
  // Seven digits keep value below 10,000,000, so the sum cannot overflow. Leading zeros count
  // towards the length. On failure *baud is left untouched.
  if (text.empty() || text.size() > 7) return false;
  unsigned long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned long>(c - '0');
  }
  if (value == 0 || value > 4000000) return false;
  *baud = static_cast<std::uint32_t>(value);
  return true;
}

std::size_t SimLine::UnreadBytes() const {
  int unread = 0;
  if (ioctl(probe_, FIONREAD, &unread) != 0 || unread < 0) return 0;
  return static_cast<std::size_t>(unread);
}

// What the master writes is the device's input, hence the input flush on the device side.
void SimLine::TakeBackUnread() { tcflush(probe_, TCIFLUSH); }

// Works through probe_ because TIOCEXCL refuses new opens, not descriptors already open.
void SimLine::ReleaseExclusive() { ioctl(probe_, TIOCNXCL); }

std::vector<SimLine::PortEvent> SimLine::TakePortEvents() {
  std::vector<PortEvent> events;
  if (watch_ < 0) return events;
  alignas(inotify_event) char buffer[4096];
  // Reads until the queue is empty, as one read may return several events or not all of them.
  for (;;) {
    ssize_t n = ::read(watch_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->mask & IN_OPEN) events.push_back(PortEvent::kOpened);
      if (event->mask & IN_CLOSE) events.push_back(PortEvent::kClosed);
      // Records vary in length: a fixed header, then len bytes of name.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return events;
}

bool SimLine::PortEventsPending() const {
  pollfd p{watch_, POLLIN, 0};
  return watch_ >= 0 && poll(&p, 1, 0) > 0;
}

void SimLine::WaitForProgram(std::chrono::milliseconds within) const {
  pollfd fds[2] = {{pty_->MasterFd(), POLLIN, 0}, {watch_, POLLIN, 0}};
  // The result is dropped; callers look for bytes and events themselves afterwards.
  poll(fds, watch_ >= 0 ? 2 : 1, static_cast<int>(within.count()));
}

}  // namespace pqv::sim
