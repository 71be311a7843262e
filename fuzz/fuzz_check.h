// What every fuzz target shares: a check that stops the run with the bytes
// that broke it, and the framing bytes no record may hold.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace pqv::fuzz {

// The bytes as C escapes, cut after 400, so a report stays readable.
inline std::string Escaped(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size() && i < 400; ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  if (bytes.size() > 400) out += "...";
  return out;
}

[[noreturn]] inline void Fail(const char* property, std::string_view detail) {
  std::fprintf(stderr, "property broken: %s\n  %s\n", property, Escaped(detail).c_str());
  std::abort();
}

#define FUZZ_CHECK(condition, detail) \
  do {                                \
    if (!(condition)) ::pqv::fuzz::Fail(#condition, (detail)); \
  } while (0)

// STX, ETX, EOT, CR, LF and NUL frame the lines on the wire and in the
// window; inside a record's field each of them cuts or ends it.
inline bool IsFramingByte(char c) {
  return c == '\x02' || c == '\x03' || c == '\x04' || c == '\r' || c == '\n' || c == '\0';
}

inline std::size_t FramingByteAt(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (IsFramingByte(bytes[i])) return i;
  return std::string_view::npos;
}

// The fields of a line between its commas.
inline std::vector<std::string_view> CommaFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

}  // namespace pqv::fuzz
