// Puts one upload record on the line to the instrument and decides whether the
// upload may go on: SendRecord finishes the record with the checks of the
// transfer mode, TransmitLine frames it, writes it, lets it leave the port and
// waits for the acknowledgement or the line delay.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/cancel_token.h"
#include "core/comm_settings.h"
#include "core/transfer_host.h"
#include "serial/line_check.h"
#include "serial/serial_port.h"

namespace pqv {

// Everything a line goes out through. The protocol and the line delay are
// read from host.Settings() at every line; the mode is the running upload's.
struct UploadLine {
  CommPort& port;
  TransferHost& host;    // messages, and the current settings
  CancelToken& cancel;   // ends the line delay early
  std::uint16_t mode;    // 1 TQX100, 2 TQX200/250, 3 PQV900
  // Every answer byte read so far, for the note below a failure; it grows as
  // answers are read, also where the line is passed as const.
  mutable LineTally answers = {};
};

// The note below an upload's failure when the driver counted line errors
// (PortLineErrorNote, over the answers read): "收到 4 字节, 其中 3 个帧错误:
// 波特率可能不对". Empty when it counted none.
std::string UploadLineErrorNote(const UploadLine& line);

// The record as it goes out in mode and protocol, without framing: in mode 1
// followed by the sequence digit and the XOR check (the counter advances by
// one); in mode 2 with Ack/Nak by a comma and the sum byte; otherwise as it is.
// Any length is finished whole.
std::string FinishRecord(std::string record, std::uint16_t mode, bool ack_nak,
                         std::int32_t& sequence_counter);

// How often the TQX100 may refuse one line in a row before the upload ends
// with "校验信息不正确": a line it never takes (a noisy cable, an instrument
// that keeps refusing) must not be sent for ever.
inline constexpr int kMostRefusalsOfALine = 10;

// Finishes the record (the caller keeps its own copy for the echo) with the
// settings of the moment and transmits it. True to go on with the next
// record, false to stop the upload. *went_out (when given) says whether the
// instrument has the record: true with every true result, and with a false
// one when the upload was stopped after the record had left the port whole
// and no answer was awaited (during the line delay).
bool SendRecord(const UploadLine& line, std::string record, std::int32_t& sequence_counter,
                bool* went_out = nullptr);

// Writes one line with the framing of the mode and waits until it has left
// the port, then for the answer (Ack/Nak in modes 1 and 2, with the settings
// given: those the line was finished with) or the line delay. False means
// the upload must stop: a message has been shown and closed (a write that
// failed or did not drain within the time-out: "通讯失败"), with
// UploadLineErrorNote below it where there is one, or the upload was stopped
// (then without a message). Before a line that is answered goes
// out, whatever waits on the line is discarded: only an answer to this line
// is read.
bool TransmitLine(const UploadLine& line, std::string_view text, const CommSettings& settings,
                  bool* went_out = nullptr);

}  // namespace pqv
