// What the simulated instrument holds for a download: the bytes of a file,
// either as they go over the line or as the program's window shows them after
// the download (as the files in examples/ are).
#pragma once

#include <string>
#include <string_view>

namespace pqv::sim {

// The bytes a TQX100 (mode 1) sends for received, the text the window holds
// after the download: the receiver starts every line after the first with an
// extra LF, which the instrument never sent. Modes 2 and 3 keep the text as
// it is. Text that lacks the extra LF somewhere is kept from there on.
std::string InstrumentBytesOfReceivedText(int mode, std::string_view received);

// The text the window holds after the download of the bytes an instrument
// sent in mode: in mode 1 every line after the first begins with the extra LF
// of the receiver. The inverse of InstrumentBytesOfReceivedText.
std::string ReceivedTextOfInstrumentBytes(int mode, std::string_view sent);

// Reads the file the instrument sends in mode (taking it as the window's text
// with as_received). *warning is set, else left empty, when the bytes hold the
// mode's end byte: the program's download stops there. False with *error when
// the file cannot be read.
bool LoadDownloadSource(const std::string& path, int mode, bool as_received, std::string* bytes,
                        std::string* warning, std::string* error);
// The same for a command of pqv120-sim ("pqv120-sim serve"), which says the
// error or the warning on standard error after its name.
bool LoadDownloadSourceFor(const char* command, const std::string& path, int mode, bool as_received,
                           std::string* bytes);

}  // namespace pqv::sim
