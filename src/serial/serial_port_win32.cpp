// The serial port on Windows, through the communications functions of the
// Win32 API.
//
// Exclusive use: the port is opened without sharing, so a second open (ours
// or another program's) is refused by the system. Reads and writes are
// overlapped, each with an event of its own, and wait on that event together
// with a manual-reset "interrupted" event, so that another thread can stop
// them; the line's time-outs (COMMTIMEOUTS) still decide when a read ends.
#include "serial/serial_port.h"

#include <algorithm>
#include <cstdlib>

#include "core/cancel_token.h"
#include "core/system_error_text.h"
#include "core/win32_api.h"

namespace pqv {
namespace {

// The system's text for an error, in Chinese where Windows has it, with its number.
std::string ErrorText(DWORD error) {
  std::string text = SystemErrorText(error);
  // The texts end in a full stop.
  while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
  if (text.size() >= 3 && text.compare(text.size() - 3, 3, "\xE3\x80\x82") == 0) text.resize(text.size() - 3);
  if (text.empty()) text = "system error";
  return text + " (error " + std::to_string(error) + ")";
}

// Opened without sharing, a port that another handle holds is refused with
// "access denied"; that is nearly always what the error means for a port.
bool HeldElsewhere(DWORD error) { return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION; }

std::string OpenFailure(const std::string& device, DWORD error) {
  if (HeldElsewhere(error)) return device + ": in use by another program (" + ErrorText(error) + ")";
  return device + ": " + ErrorText(error);
}

PortOpenError OpenErrorKind(DWORD error) {
  if (HeldElsewhere(error)) return PortOpenError::kBusy;
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_UNIT:
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_DEVICE_NOT_CONNECTED:
      return PortOpenError::kMissing;
    default:
      return PortOpenError::kOther;
  }
}

const char* ParityName(int parity) {
  switch (parity) {
    case ODDPARITY:
      return "odd";
    case EVENPARITY:
      return "even";
    default:
      return "no";
  }
}

// As much of what is left as one ReadFile or WriteFile call can take.
DWORD PieceSize(std::size_t left) {
  return static_cast<DWORD>(std::min<std::size_t>(left, MAXDWORD));
}

}  // namespace

struct SerialPort::Impl {
  std::string device;
  HANDLE port = INVALID_HANDLE_VALUE;
  HANDLE interrupted = nullptr;  // manual reset; set once the port is interrupted
  HANDLE read_done = nullptr;    // the overlapped read's event
  HANDLE write_done = nullptr;   // the overlapped write's event
  CancelToken* cancel = nullptr;
  DWORD read_timeout_ms = 0;
  DWORD write_timeout_ms = 0;
  bool output_stuck = false;  // a write or drain ran out of time
  std::string failure;        // the system's words for the last failure
  LineErrorCounts errors;     // of the reads that met each error

  // Takes the port's error flags (which ClearCommError clears) into errors;
  // the queue's state into *status when asked. False when the call fails.
  bool TakeCommErrors(COMSTAT* status = nullptr) {
    DWORD flags = 0;
    COMSTAT ignored{};
    if (!ClearCommError(port, &flags, status ? status : &ignored)) return false;
    errors.framing += (flags & CE_FRAME) != 0;
    errors.parity += (flags & CE_RXPARITY) != 0;
    errors.overrun += (flags & (CE_OVERRUN | CE_RXOVER)) != 0;
    errors.breaks += (flags & CE_BREAK) != 0;
    return true;
  }

  ~Impl() {
    for (HANDLE event : {interrupted, read_done, write_done}) {
      if (event) CloseHandle(event);
    }
    if (port != INVALID_HANDLE_VALUE) CloseHandle(port);
  }

  bool Interrupted() const { return WaitForSingleObject(interrupted, 0) == WAIT_OBJECT_0; }

  // Completes an overlapped operation that ReadFile or WriteFile started
  // (started is their result). False when it failed, or when the port was
  // interrupted while it was pending: it is then cancelled. Either way it has
  // ended on return, so that its buffer and OVERLAPPED may go.
  bool Finish(BOOL started, OVERLAPPED* overlapped, DWORD* transferred) {
    *transferred = 0;
    if (!started && GetLastError() == ERROR_TIMEOUT) return EndedByTimeOut(overlapped, transferred);
    if (!started && GetLastError() != ERROR_IO_PENDING) return Failed(GetLastError());
    const HANDLE waits[2] = {overlapped->hEvent, interrupted};
    // With both set, the completed operation comes first (the lower index).
    // One still pending is cancelled; one that completed all the same (the
    // bytes went out or came in as the interrupt came) counts as done, as a
    // POSIX write or read that returned does: the next operation fails.
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) CancelIoEx(port, overlapped);
    if (!GetOverlappedResult(port, overlapped, transferred, TRUE)) {
      const DWORD error = GetLastError();
      if (error == ERROR_TIMEOUT) return EndedByTimeOut(overlapped, transferred);
      // One cancelled by the interrupt failed for no reason of the line's.
      return Interrupted() ? false : Failed(error);
    }
    return true;
  }

  bool Failed(DWORD error) {
    failure = ErrorText(error);
    return false;
  }

  // Windows ends an operation whose time-out ran out with success and fewer
  // bytes; wine with ERROR_TIMEOUT (error 1460). Both are the time-out, with
  // the bytes that did get through.
  bool EndedByTimeOut(OVERLAPPED* overlapped, DWORD* transferred) {
    *transferred = static_cast<DWORD>(overlapped->InternalHigh);
    return !Interrupted();
  }

  // A read ends when its bytes are in or read_timeout_ms after it began, a
  // write when the line has taken its bytes or write_timeout_ms after it
  // began; 0 waits without limit.
  bool ApplyTimeouts() {
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = 0;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = read_timeout_ms;
    timeouts.WriteTotalTimeoutMultiplier = 0;
    timeouts.WriteTotalTimeoutConstant = write_timeout_ms;
    return SetCommTimeouts(port, &timeouts) != 0;
  }
};

std::unique_ptr<SerialPort> SerialPort::Open(const std::string& device, std::string* reason,
                                             PortOpenError* error_kind) {
  auto fail = [&](DWORD error) -> std::unique_ptr<SerialPort> {
    if (reason) *reason = OpenFailure(device, error);
    if (error_kind) *error_kind = OpenErrorKind(error);
    return nullptr;
  };
  auto impl = std::make_unique<Impl>();
  impl->device = device;
  // Read and write, no sharing, existing ports only; overlapped, so that a
  // waiting read can be interrupted.
  impl->port = CreateFileA(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OVERLAPPED, nullptr);
  if (impl->port == INVALID_HANDLE_VALUE) return fail(GetLastError());
  // Manual-reset events: the interrupt stays set, and each operation's event
  // is reset by ReadFile or WriteFile as it starts.
  impl->interrupted = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  impl->read_done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  impl->write_done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!impl->interrupted || !impl->read_done || !impl->write_done) return fail(GetLastError());
  return std::unique_ptr<SerialPort>(new SerialPort(std::move(impl)));
}

SerialPort::SerialPort(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SerialPort::~SerialPort() {
  // Withdraw from the cancel token first: once this returns, no other thread
  // is inside Interrupt() or can enter it.
  if (impl_->cancel) impl_->cancel->SetInterrupt({});
  // A cancelled transfer, or one whose output the line stopped taking,
  // should not wait in the close for output that flow control holds back.
  if (impl_->Interrupted() || impl_->output_stuck) PurgeComm(impl_->port, PURGE_TXABORT | PURGE_TXCLEAR);
  // Impl's destructor closes the port and the events.
}

bool SerialPort::SetQueueSizes(std::size_t input, std::size_t output) {
  if (input > MAXDWORD || output > MAXDWORD) return false;
  return SetupComm(impl_->port, static_cast<DWORD>(input), static_cast<DWORD>(output)) != 0;
}

bool SerialPort::GetLineSettings(LineSettings* settings) {
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!GetCommState(impl_->port, &dcb)) return false;
  settings->baud = dcb.BaudRate;
  settings->data_bits = dcb.ByteSize;
  settings->parity = dcb.Parity;
  settings->stop_bits = dcb.StopBits;
  return true;
}

bool SerialPort::SetLineSettings(const LineSettings& settings, std::string* reason) {
  auto fail = [&](const std::string& why) {
    if (reason) *reason = impl_->device + ": " + why;
    return false;
  };
  // Start from the record the driver reports, so that flow control, the
  // special characters and every other switch stay as the port had them. The
  // driver already carries raw bytes: it has no echo or line-end translation.
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!GetCommState(impl_->port, &dcb)) return fail(ErrorText(GetLastError()));
  dcb.DCBlength = sizeof dcb;
  dcb.BaudRate = settings.baud;
  dcb.ByteSize = static_cast<BYTE>(settings.data_bits);
  dcb.Parity = static_cast<BYTE>(settings.parity);
  dcb.StopBits = static_cast<BYTE>(settings.stop_bits);
  if (!SetCommState(impl_->port, &dcb)) {
    const DWORD error = GetLastError();
    return fail("the port refuses " + std::to_string(settings.baud) + " baud, " +
                std::to_string(settings.data_bits) + " data bits, " + ParityName(settings.parity) + " parity, " +
                (settings.stop_bits == TWOSTOPBITS ? "2 stop bits" : "1 stop bit") + " (" + ErrorText(error) + ")");
  }
  return true;
}

bool SerialPort::SetReadTimeout(std::uint32_t total_ms) {
  impl_->read_timeout_ms = total_ms;
  return impl_->ApplyTimeouts();
}

bool SerialPort::SetWriteTimeout(std::uint32_t total_ms) {
  impl_->write_timeout_ms = total_ms;
  return impl_->ApplyTimeouts();
}

bool SerialPort::Read(char* buffer, std::size_t n, std::size_t* got) {
  impl_->failure.clear();
  *got = 0;
  if (impl_->Interrupted()) return false;
  while (*got < n) {
    const DWORD piece = PieceSize(n - *got);
    OVERLAPPED overlapped{};
    overlapped.hEvent = impl_->read_done;
    DWORD read = 0;
    const BOOL started = ReadFile(impl_->port, buffer + *got, piece, nullptr, &overlapped);
    const bool finished = impl_->Finish(started, &overlapped, &read);
    impl_->TakeCommErrors();
    if (!finished) return false;
    *got += read;
    if (read < piece) return true;  // the time-out: fewer bytes than asked for
  }
  return true;
}

bool SerialPort::Write(const char* data, std::size_t n) {
  impl_->failure.clear();
  std::size_t done = 0;
  while (done < n) {
    if (impl_->Interrupted()) return false;
    OVERLAPPED overlapped{};
    overlapped.hEvent = impl_->write_done;
    DWORD written = 0;
    const DWORD piece = PieceSize(n - done);
    const BOOL started = WriteFile(impl_->port, data + done, piece, nullptr, &overlapped);
    if (!impl_->Finish(started, &overlapped, &written)) return false;
    // Fewer bytes taken than given: the write time-out ran out (without one
    // the driver takes every byte, and fewer is a fault).
    if (written < piece) {
      impl_->output_stuck = true;
      return false;
    }
    done += written;
  }
  return true;
}

// What FlushFileBuffers waits for, without its faults: it cannot be
// interrupted, and a line held by flow control would keep it waiting for ever.
bool SerialPort::Drain() {
  impl_->failure.clear();
  // A slow line may need longer than the time-out for a full queue: only a
  // queue that stops going down for the time-out cannot drain. The driver
  // signals no event when it runs empty: look again every few milliseconds.
  constexpr DWORD kLookEveryMs = 5;
  DWORD last_queued = MAXDWORD;
  ULONGLONG since = GetTickCount64();
  for (;;) {
    if (impl_->Interrupted()) return false;
    COMSTAT status{};
    if (!impl_->TakeCommErrors(&status)) return impl_->Failed(GetLastError());
    if (status.cbOutQue == 0) return true;
    if (status.cbOutQue < last_queued) {
      last_queued = status.cbOutQue;
      since = GetTickCount64();
    }
    if (impl_->write_timeout_ms != 0 && GetTickCount64() - since >= impl_->write_timeout_ms) {
      impl_->output_stuck = true;
      return false;
    }
    WaitForSingleObject(impl_->interrupted, kLookEveryMs);
  }
}

std::string SerialPort::FailureText() const { return impl_->failure; }

void SerialPort::DiscardInput() { PurgeComm(impl_->port, PURGE_RXCLEAR); }

std::size_t SerialPort::DiscardOutput() {
  COMSTAT status{};
  const std::size_t queued = impl_->TakeCommErrors(&status) ? status.cbOutQue : 0;
  PurgeComm(impl_->port, PURGE_TXABORT | PURGE_TXCLEAR);
  return queued;
}

void SerialPort::Interrupt() { SetEvent(impl_->interrupted); }

bool SerialPort::LineErrors(LineErrorCounts* counts) {
  impl_->TakeCommErrors();
  *counts = impl_->errors;
  return true;
}

void SerialPort::CancelWith(CancelToken& cancel) {
  impl_->cancel = &cancel;
  cancel.SetInterrupt([this] { Interrupt(); });
}

// Windows grants ports to users, not through a group that owns the device.
std::string DeviceOwnerGroup(const std::string&) { return {}; }

}  // namespace pqv
