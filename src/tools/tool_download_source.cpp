/*
 * Converts between the bytes an instrument sends and the text kept of them, which differ only in
 * mode 1. Loading reads the whole file, takes out the receiver's LFs if asked, and only then
 * searches for the end byte, so the warning concerns the bytes to be sent. A warning does not make
 * loading fail.
 */
#include "tools/tool_download_source.h"

#include <cstdio>

#include "serial/receive_thread.h"
#include "tools/tool_io.h"

namespace pqv::sim {

std::string InstrumentBytesOfReceivedText(int mode, std::string_view received) {
  if (mode != 1) return std::string(received);
  std::string bytes;
  bytes.reserve(received.size());
  std::size_t start = 0;
  while (start < received.size()) {
    std::size_t lf = received.find('\n', start);
    std::size_t end = lf == std::string_view::npos ? received.size() : lf + 1;
    bytes.append(received.substr(start, end - start));
    start = end;
    // The LF that begins the next line is the receiver's own.
    if (start < received.size()) {
      // "A\n\nB\n" loses the LF at index 2 and gives "A\nB\n"; in "A\nB\n" index 2 holds B, so the
      // rest is appended unchanged.
      if (received[start] != '\n') break;
      ++start;
    }
  }
  bytes.append(received.substr(start));
  return bytes;
}

std::string ReceivedTextOfInstrumentBytes(int mode, std::string_view sent) {
  if (mode != 1) return std::string(sent);
  std::string received;
  received.reserve(sent.size() + sent.size() / 64);
  bool line_ended = false;
  for (char byte : sent) {
    // Added only once another byte follows, so the last line end gets none: "A\nB\n" becomes
    // "A\n\nB\n".
    if (line_ended) received += '\n';
    received += byte;
    line_ended = byte == '\n';
  }
  return received;
}

bool LoadDownloadSource(const std::string& path, int mode, bool as_received, std::string* bytes,
                        std::string* warning, std::string* error) {
  std::string file;
  if (!cli::ReadAllBytes(path, &file, error)) return false;
  *bytes = as_received ? InstrumentBytesOfReceivedText(mode, file) : std::move(file);
  warning->clear();
  const char end_byte = DownloadEndByte(static_cast<std::uint16_t>(mode));
  if (bytes->find(end_byte) != std::string::npos) {
    char text[160];
    // The path stays out of this fixed buffer, so a long one is not cut.
    std::snprintf(text, sizeof text, "holds the end byte 0x%02x; the download stops there",
                  static_cast<unsigned>(end_byte));
    *warning = path + " " + text;
  }
  return true;
}

bool LoadDownloadSourceFor(const char* command, const std::string& path, int mode, bool as_received,
                           std::string* bytes) {
  std::string warning, error;
  if (!LoadDownloadSource(path, mode, as_received, bytes, &warning, &error)) {
    std::fprintf(stderr, "%s: %s\n", command, error.c_str());
    return false;
  }
  if (!warning.empty()) std::fprintf(stderr, "%s: warning: %s\n", command, warning.c_str());
  return true;
}

}  // namespace pqv::sim
