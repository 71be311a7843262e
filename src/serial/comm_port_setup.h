// The port set-up with which every transfer thread begins.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/cancel_token.h"
#include "core/comm_settings.h"
#include "core/transfer_host.h"
#include "serial/serial_port.h"

namespace pqv {

// The set-up's messages.
inline constexpr const char* kNoticeCannotOpenPort = "无法创建通讯口!";
inline constexpr const char* kNoticeCannotCreateBuffers = "无法创建缓冲区!";
inline constexpr const char* kNoticeCannotSetLine = "无法设置通讯参数!";
// A transfer's line failed: a read or write call failed, the line hung up, or
// it did not take what was written within the time-out.
inline constexpr const char* kNoticeLineFailed = "通讯失败";
// Shows kNoticeLineFailed, with the system's words for it (CommPort::FailureText)
// on the line below where it gave any, and below them the line check's note
// on the errors the driver counted (LineErrorNote), where there is one.
void ShowLineFailed(TransferHost& host, const std::string& system_text, const std::string& line_note = {});

// Driver queue sizes asked for, input and output.
inline constexpr std::size_t kCommQueueSize = 128;

// The baud rates the settings offer, in the order of their indices.
const std::vector<std::uint32_t>& OfferedBauds();

// The line settings that the stored indices stand for. Every value has a
// meaning: anything outside the dialog's choices falls back to 1200 baud,
// 8 data bits, one stop bit and no parity field by field.
LineSettings LineSettingsFor(const CommSettings& settings);
// The stored settings with the line settings of line in their indices (a
// baud rate the dialog does not offer leaves the rate as it was).
CommSettings WithLineSettings(CommSettings settings, const LineSettings& line);

// Opens the port the host's settings name, at the moment of the call, and sets
// its line settings and read time-out; while it is open, cancel interrupts it.
// On failure the message has been shown (the message first, then the port
// closed) and nullptr comes back. The caller owns the port; dropping it closes
// the port.
std::unique_ptr<SerialPort> OpenCommPort(TransferHost& host, CancelToken& cancel);

// How a transfer thread opens its port: OpenCommPort, or in the tests a model
// of a line that OpenCommPort cannot give (a UART's pace). It keeps the
// contract of OpenCommPort.
using CommPortOpener = std::function<std::unique_ptr<CommPort>(TransferHost& host, CancelToken& cancel)>;

}  // namespace pqv
