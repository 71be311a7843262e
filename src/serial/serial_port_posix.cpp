// The serial port on a POSIX terminal device.
//
// Exclusive use: an advisory lock (flock) that every instance of the program
// takes, which holds also against root, plus TIOCEXCL against other programs
// that open the device. Reads wait in poll() on the device and on an eventfd,
// so that another thread can interrupt them.
#include "core/system_error_text.h"
#include "serial/serial_port.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

#include "core/cancel_token.h"
#include "serial/termios_line_posix.h"

namespace pqv {
namespace {

// The system's words, in Chinese where it has them.
std::string ErrorText(int error) { return SystemErrorText(static_cast<unsigned long>(error)); }

// What poll() reports when the other end has gone (the cable pulled, the
// adapter unplugged), in the words the system's texts use.
constexpr const char* kHungUp = "the line has hung up";

std::string OpenFailure(const std::string& device, int error) {
  if (error == EBUSY) return device + ": in use by another program";
  // The kernel keeps device files for serial ports that have no hardware
  // behind them (/dev/ttyS1 on most PCs); they open, but refuse every request.
  if (error == EIO) return device + ": no serial port behind this device (" + ErrorText(error) + ")";
  return device + ": " + ErrorText(error);
}

PortOpenError OpenErrorKind(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO:
    case EIO:
      return PortOpenError::kMissing;
    case EACCES:
    case EPERM:
      return PortOpenError::kDenied;
    case EBUSY:
      return PortOpenError::kBusy;
    default:
      return PortOpenError::kOther;
  }
}

// The driver's counts of line errors (a UART's and most USB adapters'
// drivers keep them; a pseudo-terminal does not).
bool ReadLineCounters(int fd, LineErrorCounts* counts) {
  serial_icounter_struct counters{};
  if (ioctl(fd, TIOCGICOUNT, &counters) != 0) return false;
  counts->framing = static_cast<unsigned>(counters.frame);
  counts->parity = static_cast<unsigned>(counters.parity);
  counts->overrun = static_cast<unsigned>(counters.overrun) + static_cast<unsigned>(counters.buf_overrun);
  counts->breaks = static_cast<unsigned>(counters.brk);
  return true;
}

}  // namespace

struct SerialPort::Impl {
  std::string device;
  int fd = -1;
  int wake = -1;  // eventfd; readable once the port is interrupted
  bool exclusive_set = false;
  std::atomic<bool> interrupted{false};
  std::uint32_t read_timeout_ms = 0;
  std::uint32_t write_timeout_ms = 0;
  bool output_stuck = false;  // a write or drain ran out of time
  std::string failure;        // the system's words for the last failure
  // Bytes read from the device ahead of the caller's request.
  std::string pending;
  std::size_t pending_pos = 0;
  CancelToken* cancel = nullptr;
  // The driver's error counters when the port was opened; they count from
  // the boot (or the driver's loading), the line check from the opening.
  LineErrorCounts counted_before;
  bool counts = false;

  // Waits for fd to become ready for events, or for the interrupt. Returns
  // the poll revents of fd, 0 when wait_ms ran out, -1 on interrupt or error.
  int Wait(short events, int wait_ms) {
    pollfd fds[2] = {{fd, events, 0}, {wake, POLLIN, 0}};
    for (;;) {
      int r = poll(fds, 2, wait_ms);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0 || fds[1].revents || interrupted) return -1;
      return r == 0 ? 0 : fds[0].revents;
    }
  }

  // The milliseconds left until deadline, for Wait: -1 without a limit, 0
  // once it has passed.
  static int WaitLeft(bool limited, std::chrono::steady_clock::time_point deadline) {
    if (!limited) return -1;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return 0;
    return static_cast<int>(std::min<long long>(left, std::numeric_limits<int>::max()));
  }
};

std::unique_ptr<SerialPort> SerialPort::Open(const std::string& device, std::string* reason,
                                             PortOpenError* error_kind) {
  auto fail = [&](int error, int fd) -> std::unique_ptr<SerialPort> {
    if (reason) *reason = OpenFailure(device, error);
    if (error_kind) *error_kind = OpenErrorKind(error);
    if (fd >= 0) close(fd);
    return nullptr;
  };
  // Non-blocking, so that the open does not wait for a carrier.
  int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(errno, -1);
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int error = errno;
    return fail(error == EWOULDBLOCK ? EBUSY : error, fd);
  }
  auto impl = std::make_unique<Impl>();
  impl->device = device;
  if (isatty(fd)) {
    // A port without hardware refuses even to report its line settings.
    termios probe{};
    if (tcgetattr(fd, &probe) != 0 && errno == EIO) return fail(EIO, fd);
#ifdef TIOCGEXCL
    // Root passes TIOCEXCL; refuse a device another program holds all the same.
    int held = 0;
    if (ioctl(fd, TIOCGEXCL, &held) == 0 && held) return fail(EBUSY, fd);
#endif
    impl->exclusive_set = ioctl(fd, TIOCEXCL) == 0;
  }
  impl->wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (impl->wake < 0) {
    int error = errno;
    if (impl->exclusive_set) ioctl(fd, TIOCNXCL);
    return fail(error, fd);
  }
  impl->fd = fd;
  impl->counts = ReadLineCounters(fd, &impl->counted_before);
  return std::unique_ptr<SerialPort>(new SerialPort(std::move(impl)));
}

bool SerialPort::LineErrors(LineErrorCounts* counts) {
  LineErrorCounts now;
  if (!impl_->counts || !ReadLineCounters(impl_->fd, &now)) return false;
  const LineErrorCounts& before = impl_->counted_before;
  counts->framing = now.framing - before.framing;
  counts->parity = now.parity - before.parity;
  counts->overrun = now.overrun - before.overrun;
  counts->breaks = now.breaks - before.breaks;
  return true;
}

SerialPort::SerialPort(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SerialPort::~SerialPort() {
  // Withdraw from the cancel token first: once this returns, no other thread
  // is inside Interrupt() or can enter it.
  if (impl_->cancel) impl_->cancel->SetInterrupt({});
  // A cancelled transfer, or one whose output the line stopped taking,
  // should not wait in close() for output that flow control holds back.
  if (impl_->interrupted || impl_->output_stuck) tcflush(impl_->fd, TCOFLUSH);
  // The exclusive flag would outlive us while another descriptor keeps the
  // terminal open.
  if (impl_->exclusive_set) ioctl(impl_->fd, TIOCNXCL);
  close(impl_->fd);  // also releases the lock
  close(impl_->wake);
}

bool SerialPort::SetQueueSizes(std::size_t, std::size_t) {
  // A terminal device has no driver queue sizes to ask for.
  return true;
}

bool SerialPort::GetLineSettings(LineSettings* settings) {
  termios tio{};
  if (tcgetattr(impl_->fd, &tio) != 0) return false;
  *settings = DecodeLineSettings(tio);
  return true;
}

bool SerialPort::SetLineSettings(const LineSettings& settings, std::string* reason) {
  auto fail = [&](const std::string& why) {
    if (reason) *reason = impl_->device + ": " + why;
    return false;
  };
  termios tio{};
  if (tcgetattr(impl_->fd, &tio) != 0) return fail(ErrorText(errno));
  if (!EncodeLineSettings(settings, &tio)) {
    return fail("no such baud rate: " + std::to_string(settings.baud));
  }
  if (tcsetattr(impl_->fd, TCSANOW, &tio) != 0) return fail(ErrorText(errno));
  // tcsetattr succeeds when any part of the change was taken; a driver that
  // cannot do the baud rate shows it in what it reports back. (Data bits and
  // parity are not compared: a pseudo-terminal has none and always reports 8N.)
  termios now{};
  if (tcgetattr(impl_->fd, &now) != 0) return fail(ErrorText(errno));
  if (cfgetospeed(&now) != cfgetospeed(&tio) || cfgetispeed(&now) != cfgetispeed(&tio)) {
    return fail("the port cannot do " + std::to_string(settings.baud) + " baud");
  }
  return true;
}

bool SerialPort::SetReadTimeout(std::uint32_t total_ms) {
  impl_->read_timeout_ms = total_ms;
  return true;
}

bool SerialPort::SetWriteTimeout(std::uint32_t total_ms) {
  impl_->write_timeout_ms = total_ms;
  return true;
}

bool SerialPort::Read(char* buffer, std::size_t n, std::size_t* got) {
  impl_->failure.clear();
  using Clock = std::chrono::steady_clock;
  *got = 0;
  if (impl_->interrupted) return false;
  const bool limited = impl_->read_timeout_ms != 0;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(impl_->read_timeout_ms);
  while (*got < n) {
    std::string& pending = impl_->pending;
    if (impl_->pending_pos < pending.size()) {
      std::size_t take = std::min(n - *got, pending.size() - impl_->pending_pos);
      std::memcpy(buffer + *got, pending.data() + impl_->pending_pos, take);
      impl_->pending_pos += take;
      *got += take;
      continue;
    }
    const int wait_ms = Impl::WaitLeft(limited, deadline);
    if (wait_ms == 0) return true;  // the time-out: fewer bytes than asked for
    int ready = impl_->Wait(POLLIN, wait_ms);
    if (ready < 0) return false;
    if (ready == 0) continue;
    // A hang-up or an error without data: the read says which.
    char chunk[4096];
    ssize_t r = ::read(impl_->fd, chunk, sizeof chunk);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && errno == EAGAIN && (ready & POLLIN)) continue;
    if (r <= 0) {
      impl_->failure = r < 0 && errno != EAGAIN ? ErrorText(errno) : kHungUp;
      return false;
    }
    pending.assign(chunk, static_cast<std::size_t>(r));
    impl_->pending_pos = 0;
  }
  return true;
}

bool SerialPort::Write(const char* data, std::size_t n) {
  impl_->failure.clear();
  using Clock = std::chrono::steady_clock;
  const bool limited = impl_->write_timeout_ms != 0;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(impl_->write_timeout_ms);
  std::size_t done = 0;
  while (done < n) {
    if (impl_->interrupted) return false;
    ssize_t r = ::write(impl_->fd, data + done, n - done);
    if (r > 0) {
      done += static_cast<std::size_t>(r);
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && errno != EAGAIN) {
      impl_->failure = ErrorText(errno);
      return false;
    }
    // The output queue is full (flow control, or a line that takes nothing):
    // wait for room, as long as the time-out allows.
    const int wait_ms = Impl::WaitLeft(limited, deadline);
    if (wait_ms == 0) {
      impl_->output_stuck = true;
      return false;
    }
    int ready = impl_->Wait(POLLOUT, wait_ms);
    if (ready < 0) return false;
    if (ready & (POLLERR | POLLHUP | POLLNVAL)) {
      impl_->failure = kHungUp;
      return false;
    }
  }
  return true;
}

namespace {

// Bytes written that have not left the port: those in the system's output
// queue and, where the driver tells, one more while the transmitter is still
// sending (its FIFO and shift register). A pseudo-terminal has neither.
int BytesNotLeft(int fd) {
  int queued = 0;
  if (ioctl(fd, TIOCOUTQ, &queued) != 0 || queued < 0) queued = 0;
  if (queued > 0) return queued;
#ifdef TIOCSERGETLSR
  unsigned int line_status = 0;
  if (ioctl(fd, TIOCSERGETLSR, &line_status) == 0 && !(line_status & TIOCSER_TEMT)) return 1;
#endif
  return 0;
}

}  // namespace

// What tcdrain() waits for, without its faults: tcdrain cannot be
// interrupted, and a line held by flow control would keep it waiting for ever.
bool SerialPort::Drain() {
  impl_->failure.clear();
  using Clock = std::chrono::steady_clock;
  const bool limited = impl_->write_timeout_ms != 0;
  const auto timeout = std::chrono::milliseconds(impl_->write_timeout_ms);
  // A slow line may need longer than the time-out for a full queue: only a
  // queue that stops going down for the time-out cannot drain. The system
  // signals no event when it runs empty: look again every few milliseconds.
  constexpr int kLookEveryMs = 2;
  int last_queued = std::numeric_limits<int>::max();
  Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    if (impl_->interrupted) return false;
    const int queued = BytesNotLeft(impl_->fd);
    if (queued == 0) return !impl_->interrupted;
    if (queued < last_queued) {
      last_queued = queued;
      deadline = Clock::now() + timeout;
    }
    const int wait_ms = Impl::WaitLeft(limited, deadline);
    if (wait_ms == 0) {
      impl_->output_stuck = true;
      return false;
    }
    int ready = impl_->Wait(0, wait_ms < 0 ? kLookEveryMs : std::min(wait_ms, kLookEveryMs));
    if (ready < 0) return false;
    if (ready & (POLLERR | POLLHUP | POLLNVAL)) {
      impl_->failure = kHungUp;
      return false;
    }
  }
}

std::size_t SerialPort::DiscardOutput() {
  int queued = 0;
  if (ioctl(impl_->fd, TIOCOUTQ, &queued) != 0 || queued < 0) queued = 0;
  tcflush(impl_->fd, TCOFLUSH);
  return static_cast<std::size_t>(queued);
}

std::string SerialPort::FailureText() const { return impl_->failure; }

void SerialPort::DiscardInput() {
  tcflush(impl_->fd, TCIFLUSH);
  impl_->pending.clear();
  impl_->pending_pos = 0;
}

void SerialPort::Interrupt() {
  impl_->interrupted = true;
  std::uint64_t one = 1;
  // The eventfd counter cannot overflow from these writes; nothing to handle.
  [[maybe_unused]] ssize_t ignored = ::write(impl_->wake, &one, sizeof one);
}

void SerialPort::CancelWith(CancelToken& cancel) {
  impl_->cancel = &cancel;
  cancel.SetInterrupt([this] { Interrupt(); });
}

std::string DeviceOwnerGroup(const std::string& device) {
  struct stat info {};
  if (stat(device.c_str(), &info) != 0) return {};
  group entry{};
  group* found = nullptr;
  std::vector<char> buffer(4096);
  while (getgrgid_r(info.st_gid, &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
         buffer.size() < (1u << 20)) {
    buffer.resize(buffer.size() * 2);
  }
  return found ? found->gr_name : std::string();
}

}  // namespace pqv
