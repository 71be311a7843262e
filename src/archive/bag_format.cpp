/*
 * Turns an archive entry into the text of a bag's facts file and back, and encodes the paths
 * written in manifests. Writing goes from the entry to a list of label and value pairs, then to
 * escaped lines; reading splits the lines, undoes the escapes, looks the labels up and gives up on
 * the whole text when a needed one is absent or malformed. Tag values and manifest paths escape
 * different bytes, so their functions must not be mixed. Nothing here touches a file or keeps
 * state between calls.
 */
#include "archive/bag_format.h"

#include "archive/archive_time.h"

namespace pqv::archive {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// %XX for the bytes escaped, and back; a "%" not followed by two digits stays.
std::string Escaped(std::string_view text, bool (*escape)(unsigned char)) {
  std::string out;
  for (char c : text) {
    // Judged as unsigned, so the bytes of UTF-8 characters, 0x80 and up, do not count as below
    // 0x20 and stay as they are. ESC, 0x1b, becomes "%1B".
    const auto byte = static_cast<unsigned char>(c);
    if (!escape(byte)) {
      out += c;
      continue;
    }
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0xf];
  }
  return out;
}

std::string Unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      // Each escape is used up in one pass and its result is not looked at again: "%2541" gives
      // "%41", not "A".
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool IsControlOrPercent(unsigned char byte) { return byte < 0x20 || byte == 0x7f || byte == '%'; }
bool IsLineBreakOrPercent(unsigned char byte) { return byte == '\n' || byte == '\r' || byte == '%'; }

// Takes digits with an optional minus and nothing else. The limit of 18 characters keeps the sum
// within 64 bits, as 18 nines still fit. An absent label, an empty text or a lone "-" fails and
// leaves *value untouched.
bool ParseNumber(const std::optional<std::string>& text, std::int64_t* value) {
  if (!text || text->empty() || text->size() > 18) return false;
  std::size_t at = (*text)[0] == '-' ? 1 : 0;
  if (at == text->size()) return false;
  std::int64_t number = 0;
  for (; at < text->size(); ++at) {
    const char c = (*text)[at];
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  *value = (*text)[0] == '-' ? -number : number;
  return true;
}

}  // namespace

std::string TransferStem(std::int64_t id) {
  std::string number = std::to_string(id);
  // Padded so that the names sort in id order up to 999999; a longer id is kept whole.
  if (number.size() < 6) number.insert(0, 6 - number.size(), '0');
  return "data/transfer-" + number;
}

std::string TagText(const TagLines& lines) {
  std::string text;
  for (const auto& [label, value] : lines) text += label + ": " + Escaped(value, IsControlOrPercent) + "\n";
  return text;
}

std::optional<TagLines> TagLinesOf(std::string_view text) {
  TagLines lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack its LF; all that is left is then taken, which also ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A long value may go on in lines that begin with white space.
    if (!line.empty() && (line.front() == ' ' || line.front() == '\t') && !lines.empty()) {
      while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
      // The line break and the indent become one space: "Note: a" followed by "   b" reads as "a
      // b".
      lines.back().second += " " + Unescaped(line);
      continue;
    }
    // Only the first colon splits, so a value may hold colons itself. An empty line has none and
    // makes the whole text invalid.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    lines.emplace_back(std::string(line.substr(0, colon)), Unescaped(value));
  }
  return lines;
}

std::optional<std::string> TagValue(const TagLines& lines, std::string_view label) {
  for (const auto& [name, value] : lines) {
    if (name == label) return value;
  }
  return std::nullopt;
}

std::string FactsText(const Entry& entry) {
  const TransferFacts& facts = entry.facts;
  // Each time is written twice: in milliseconds, which EntryOfFacts reads, and as local text for
  // people, which it ignores.
  TagLines lines = {
      {"Transfer", std::to_string(entry.id)},
      {"Kind", facts.kind},
      {"Upload-Kind", facts.upload_kind},
      {"Started-Ms", std::to_string(facts.started_ms)},
      {"Started", LocalTimeText(facts.started_ms)},
      {"Ended-Ms", std::to_string(entry.ended_ms)},
      {"Ended", LocalTimeText(entry.ended_ms)},
      {"Mode", std::to_string(facts.mode)},
      {"Port", facts.port},
      {"Device", facts.device},
      {"Settings", facts.settings},
      {"Result", entry.result},
      {"Byte-Count", std::to_string(entry.byte_count)},
      {"Received", std::to_string(entry.received)},
      {"Bytes-SHA256", entry.bytes_sha256},
      {"Note", entry.note},
      {"Seal-Number", std::to_string(entry.seal)},
      {"Seal", entry.chain_hash},
      {"Origin", facts.origin},
  };
  return TagText(lines);
}

// Fills in what the facts file holds. The upload's text, records and answers are in files of their
// own, and the caller adds them.
std::optional<Entry> EntryOfFacts(std::string_view text) {
  const std::optional<TagLines> lines = TagLinesOf(text);
  if (!lines) return std::nullopt;
  auto value = [&](std::string_view label) { return TagValue(*lines, label); };
  Entry entry;
  std::int64_t mode = 0;
  if (!ParseNumber(value("Transfer"), &entry.id) || !ParseNumber(value("Started-Ms"), &entry.facts.started_ms) ||
      !ParseNumber(value("Ended-Ms"), &entry.ended_ms) || !ParseNumber(value("Mode"), &mode) ||
      !ParseNumber(value("Byte-Count"), &entry.byte_count) || !ParseNumber(value("Received"), &entry.received) ||
      !ParseNumber(value("Seal-Number"), &entry.seal)) {
    return std::nullopt;
  }
  // Presence must be settled before the values are dereferenced below; an empty value passes.
  // Upload-Kind, Origin and Note may be absent and then read as empty.
  for (const char* required : {"Kind", "Port", "Device", "Settings", "Result", "Bytes-SHA256", "Seal"}) {
    if (!value(required)) return std::nullopt;
  }
  entry.facts.mode = static_cast<int>(mode);
  entry.facts.kind = *value("Kind");
  entry.facts.upload_kind = value("Upload-Kind").value_or("");
  entry.facts.port = *value("Port");
  entry.facts.device = *value("Device");
  entry.facts.settings = *value("Settings");
  entry.facts.origin = value("Origin").value_or("");
  entry.result = *value("Result");
  entry.bytes_sha256 = *value("Bytes-SHA256");
  entry.note = value("Note").value_or("");
  entry.chain_hash = *value("Seal");
  if (entry.facts.kind != kKindDownload && entry.facts.kind != kKindUpload) return std::nullopt;
  // A negative count parses as a number, so it is turned away here.
  if (entry.chain_hash.size() != 64 || entry.byte_count < 0 || entry.received < 0) return std::nullopt;
  return entry;
}

std::string ManifestPath(std::string_view path) { return Escaped(path, IsLineBreakOrPercent); }

std::string PathOfManifest(std::string_view encoded) {
  std::string path;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    // Near the end substr gives fewer than three characters, which match no code. Only these codes
    // are undone: "%41" in a path stays, and "%250A" gives "%0A", not a line break.
    const std::string_view code = encoded.substr(i, 3);
    if (code == "%0A" || code == "%0a") path += '\n';
    else if (code == "%0D" || code == "%0d") path += '\r';
    else if (code == "%25") path += '%';
    else {
      path += encoded[i];
      continue;
    }
    i += 2;
  }
  return path;
}

}  // namespace pqv::archive
