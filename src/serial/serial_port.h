// One serial port, opened for exclusive use and raw byte transport. The
// platform variants live side by side in serial_port_posix.cpp and
// serial_port_win32.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pqv {

class CancelToken;

// The line settings the port set-up changes, with the codes of the Win32 DCB.
struct LineSettings {
  std::uint32_t baud = 1200;
  int data_bits = 8;
  int parity = 0;     // 0 none, 1 odd, 2 even
  int stop_bits = 0;  // 0 one stop bit, 2 two
};

// The errors a serial driver counts on a line.
struct LineErrorCounts {
  std::uint64_t framing = 0;  // a stop bit that was low
  std::uint64_t parity = 0;
  std::uint64_t overrun = 0;  // bytes lost because nobody read them in time
  std::uint64_t breaks = 0;   // the line held low longer than a frame
  std::uint64_t Total() const { return framing + parity + overrun + breaks; }
};

// What the transfer engines need of an open port.
class CommPort {
 public:
  virtual ~CommPort() = default;
  // Reads n bytes. False when the read call itself fails (or the port was
  // interrupted); otherwise *got < n means the read time-out ran out.
  virtual bool Read(char* buffer, std::size_t n, std::size_t* got) = 0;
  // Writes n bytes. False when the write call fails, the line has hung up,
  // the port was interrupted, or the line did not take them all within the
  // write time-out (an instrument that reads nothing, flow control held).
  virtual bool Write(const char* data, std::size_t n) = 0;
  // Waits until every byte written has left the port; false when the output
  // queue stops going down for the write time-out (or the port was
  // interrupted).
  virtual bool Drain() = 0;
  // Drops every byte received that has not been read yet.
  virtual void DiscardInput() = 0;
  // Drops every byte written that has not left the port yet, as closing a
  // port that was interrupted does; returns how many there were.
  virtual std::size_t DiscardOutput() = 0;
  // The operating system's words (UTF-8) for why the last Read, Write or Drain
  // that failed did; empty where it gave none (a time-out, an interruption).
  virtual std::string FailureText() const { return {}; }
  // The errors the driver counted on the line since the port was opened;
  // false where it keeps no counts (a pseudo-terminal).
  virtual bool LineErrors(LineErrorCounts* counts) {
    (void)counts;
    return false;
  }
};

// One byte by its own write call: the line is written byte for byte.
inline bool WriteByte(CommPort& port, char byte) { return port.Write(&byte, 1); }

// Each byte by its own write call; false as soon as one fails.
inline bool WriteEachByte(CommPort& port, std::string_view bytes) {
  for (char byte : bytes) {
    if (!WriteByte(port, byte)) return false;
  }
  return true;
}

// Why a device could not be opened, as far as the user can do something about it.
enum class PortOpenError {
  kOther,
  kMissing,  // no such device, or no port hardware behind it
  kDenied,   // the user may not use it
  kBusy,     // another program (or transfer) holds it
};

class SerialPort : public CommPort {
 public:
  // Opens the device for exclusive use; nullptr when it cannot be had, with the
  // operating system's reason in *reason and its kind in *error.
  static std::unique_ptr<SerialPort> Open(const std::string& device, std::string* reason,
                                          PortOpenError* error = nullptr);
  ~SerialPort() override;  // closes the port

  bool SetQueueSizes(std::size_t input, std::size_t output);
  bool GetLineSettings(LineSettings* settings);
  // Changes only the four values of LineSettings and makes the line carry raw
  // bytes (no echo, no line-end translation, no signals); everything else
  // (flow control included) stays as the port had it. False with the reason
  // when the port refuses them, for instance a baud rate it cannot do.
  bool SetLineSettings(const LineSettings& settings, std::string* reason);
  // One total time-out per read, from its start; 0 waits without limit.
  bool SetReadTimeout(std::uint32_t total_ms);
  // One total time-out per write, from its start; 0 waits without limit.
  bool SetWriteTimeout(std::uint32_t total_ms);

  bool Read(char* buffer, std::size_t n, std::size_t* got) override;
  bool Write(const char* data, std::size_t n) override;
  bool Drain() override;
  void DiscardInput() override;
  std::size_t DiscardOutput() override;
  std::string FailureText() const override;
  // Linux: the driver's counters (TIOCGICOUNT) since the port was opened.
  // Windows: ClearCommError's flags after each read, a count of the reads
  // that met each error (the system keeps no counts).
  bool LineErrors(LineErrorCounts* counts) override;

  // Safe from any thread: a read that is waiting, and every later read or
  // write, fails at once.
  void Interrupt();
  // Lets cancel interrupt this port from now until the port is closed (the
  // destructor withdraws it again before closing).
  void CancelWith(CancelToken& cancel);

  struct Impl;

 private:
  explicit SerialPort(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The name of the group that owns the device file; empty when unknown.
std::string DeviceOwnerGroup(const std::string& device);

}  // namespace pqv
