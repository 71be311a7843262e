#include "serial/comm_port_setup.h"

#include <iterator>
#include <string>

#include "core/language_text.h"
#include "serial/com_port_names.h"
#include "serial/port_failure_hint.h"
#include "serial/serial_devices.h"

namespace pqv {

namespace {
constexpr std::uint32_t kBauds[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
}  // namespace

const std::vector<std::uint32_t>& OfferedBauds() {
  static const std::vector<std::uint32_t> bauds(std::begin(kBauds), std::end(kBauds));
  return bauds;
}

LineSettings LineSettingsFor(const CommSettings& settings) {
  LineSettings line;
  line.baud = settings.baudrate >= 0 && settings.baudrate <= 7 ? kBauds[settings.baudrate] : 1200;
  line.data_bits = settings.bytesize == 0 ? 7 : 8;
  line.stop_bits = settings.stopbits == 1 ? 2 : 0;
  line.parity = settings.parity == 1 || settings.parity == 2 ? settings.parity : 0;
  return line;
}

CommSettings WithLineSettings(CommSettings settings, const LineSettings& line) {
  for (std::int32_t index = 0; index < static_cast<std::int32_t>(std::size(kBauds)); ++index) {
    if (kBauds[index] == line.baud) settings.baudrate = index;
  }
  settings.bytesize = line.data_bits == 7 ? 0 : 1;
  settings.stopbits = line.stop_bits == 2 ? 1 : 0;
  settings.parity = line.parity;
  return settings;
}

void ShowLineFailed(TransferHost& host, const std::string& system_text, const std::string& line_note) {
  std::string detail = system_text.empty() ? "" : SystemTextLine(system_text);
  if (!line_note.empty()) detail += (detail.empty() ? "" : "\n") + line_note;
  if (detail.empty()) {
    host.ShowNotice(kNoticeLineFailed);
  } else {
    host.ShowNoticeWithDetail(kNoticeLineFailed, detail);
  }
}

std::unique_ptr<SerialPort> OpenCommPort(TransferHost& host, CancelToken& cancel) {
  const CommSettings settings = host.Settings();

  // 1. The port name; an index outside COM1 to COM6 names no port, and the
  //    set-up then fails where the queues are asked for.
  const std::string name = ComPortName(settings.port);
  if (name.empty()) {
    host.ShowNoticeWithDetail(kNoticeCannotCreateBuffers, Speak({"port number %1 is not valid: only COM1 to COM6", "通讯口序号 %1 无效: 只有COM1到COM6"},
                                    {std::to_string(settings.port)}));
    return nullptr;
  }

  // 2. Open it for exclusive use.
  const ComPortChoice choice = ChooseComPortDevice(settings.port);
  std::string reason;
  PortOpenError error = PortOpenError::kOther;
  std::unique_ptr<SerialPort> port = SerialPort::Open(choice.device, &reason, &error);
  if (!port) {
    const std::vector<SerialDevice> present =
        error == PortOpenError::kMissing ? ListSerialDevices() : std::vector<SerialDevice>{};
    host.ShowNoticeWithDetail(kNoticeCannotOpenPort, PortOpenFailureDetail(name, choice, reason, error, present));
    if (const SerialDevice* adapter = OnlyAdapter(present); adapter && choice.source != ComPortSource::kEnvironment) {
      const std::string shown_as = SerialDeviceName(*adapter);
      host.OfferPortMapping(name, MappingNameOf(*adapter),
                            shown_as.empty() ? adapter->path : shown_as + " (" + adapter->path + ")");
    }
    return nullptr;
  }
  port->CancelWith(cancel);

  // 3. Driver queues. In each failure below the port stays open until the
  //    user has closed the message.
  if (!port->SetQueueSizes(kCommQueueSize, kCommQueueSize)) {
    host.ShowNoticeWithDetail(kNoticeCannotCreateBuffers, name);
    return nullptr;
  }

  // 4.-6. Read the port's line settings, change the four of ours, write them.
  LineSettings line;
  port->GetLineSettings(&line);
  const LineSettings wanted = LineSettingsFor(settings);
  line.baud = wanted.baud;
  line.data_bits = wanted.data_bits;
  line.stop_bits = wanted.stop_bits;
  line.parity = wanted.parity;
  if (!port->SetLineSettings(line, &reason)) {
    host.ShowNoticeWithDetail(kNoticeCannotSetLine, name + "\n" + SystemTextLine(reason));
    return nullptr;
  }

  // 7. One total time-out per read, in the 32-bit milliseconds the line
  //    takes it in; 0 waits without limit. Writes get the same, so that an
  //    instrument that takes nothing (or flow control held) cannot keep a
  //    transfer waiting for ever.
  const std::uint32_t timeout_ms = static_cast<std::uint32_t>(settings.timeout) * 1000u;
  port->SetReadTimeout(timeout_ms);
  port->SetWriteTimeout(timeout_ms);
  return port;
}

}  // namespace pqv
