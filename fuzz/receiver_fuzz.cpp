// The download receiver fed any bytes by an instrument played on a
// pseudo-terminal, in every mode (and the TQX100's Ack/Nak handshake): the
// window ends holding every byte sent before the end byte, a TQX100 line after
// the first with the LF the receiver adds; the download ends at the end byte
// with no message but the prompt; under Ack/Nak the receiver sends ENQ and
// one ACK a line.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "kinds/data_kinds.h"
#include "serial/pseudo_terminal.h"
#include "serial/receive_thread.h"
#include "serial/testing/test_host.h"
#include "tools/tool_download_source.h"

namespace {

std::unique_ptr<pqv::PseudoTerminal> instrument;

void Download(std::string_view bytes, std::uint16_t mode, bool ack_nak) {
  using namespace pqv;
  const char end_byte = DownloadEndByte(mode);
  const std::string_view sent = bytes.substr(0, bytes.find(end_byte));

  test::RecordingHost host;
  host.settings.timeout = 2;
  host.settings.baudrate = 7;
  host.settings.protocol = ack_nak ? 1 : 0;
  // Sent once the port is open and the prompt shows; at most 4 KB (see
  // scripts/fuzz.sh), which the pseudo-terminal holds without waiting, as it
  // holds the receiver's answers.
  host.on_notice = [&](const std::string&) { instrument->Write(std::string(sent) + end_byte); };

  CancelToken cancel;
  const ReceiveOutcome outcome = ReceiveThreadProc(host, mode, cancel);

  // The pseudo-terminal hands bytes on a moment after they were written.
  const bool handshake = mode == 1 && ack_nak;
  const std::size_t lines = static_cast<std::size_t>(std::count(sent.begin(), sent.end(), '\n'));
  const std::string expected_answers = handshake ? "\x05" + std::string(lines, '\x06') : "";
  std::string answers = instrument->Read(expected_answers.size(), std::chrono::seconds(2));
  answers += instrument->Read(1 << 16, std::chrono::milliseconds(1));

  std::string context = "mode " + std::to_string(mode) + (ack_nak ? " acknak: " : ": ") + std::string(sent);
  FUZZ_CHECK(outcome == ReceiveOutcome::kEndByte, context);
  FUZZ_CHECK(host.Notices().size() == 1 &&
                 host.Notices()[0] == (handshake ? kPromptInstrumentFirst : kPromptComputerFirst),
             context);
  FUZZ_CHECK(host.window.Text() == pqv::sim::ReceivedTextOfInstrumentBytes(mode, sent), "window: " + host.window.Text() + " | " + context);
  FUZZ_CHECK(!host.window.ReadOnly(), context);
  FUZZ_CHECK(answers == expected_answers, "answers: " + answers + " | " + context);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string reason;
  instrument = pqv::PseudoTerminal::Create(&reason);
  if (!instrument) pqv::fuzz::Fail("a pseudo-terminal for the instrument", reason);
  setenv("PQV120_COM1", instrument->SlavePath().c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const pqv::Instrument& instrument : pqv::Instruments()) {
    Download(bytes, instrument.mode, false);
    if (instrument.mode == 1) Download(bytes, instrument.mode, true);  // the TQX100's Ack/Nak
  }
  return 0;
}
