/*
 * Reads a stream in pieces and feeds it byte by byte to a small state machine that knows only
 * whether it is inside a JSON string and inside an escape. The scan stops at the first string that
 * writes a NUL or grows too long. The JSON's structure is not checked.
 */
#include "export/json_text_scan.h"

#include <cstddef>

#include "core/language_text.h"
#include "export/text_file_scan.h"

namespace pqv {
namespace {

// The strings of a JSON text, followed a byte at a time across pieces.
class JsonStrings {
 public:
  enum class Found { kNothing, kNul, kTooLong };

  // The state lives in the members, so a string or escape cut by the end of a piece goes on in the
  // next one.
  Found Take(char c) {
    if (!in_string_) {
      if (c == '"') {
        in_string_ = true;
        length_ = 0;
      }
      return Found::kNothing;
    }
    if (++length_ > kLongestTextLine) return Found::kTooLong;
    if (hex_left_ > 0) {
      zero_hex_ = zero_hex_ && c == '0';
      if (--hex_left_ == 0 && zero_hex_) return Found::kNul;
    } else if (escaped_) {
      escaped_ = false;
      if (c == 'u' || c == 'U') {
        hex_left_ = 4;
        zero_hex_ = true;
      }
    } else if (c == '\\') {
      escaped_ = true;
    } else if (c == '"') {
      in_string_ = false;
    }
    return Found::kNothing;
  }

 private:
  bool in_string_ = false, escaped_ = false, zero_hex_ = false;
  int hex_left_ = 0;
  size_t length_ = 0;
};

}  // namespace

std::string ScanJsonTexts(std::istream& in, const std::string& name) {
  JsonStrings strings;
  std::string piece(1 << 16, '\0');
  while (in) {
    // The last read usually comes up short and ends the loop, but gcount still gives the bytes it
    // got, and they are scanned.
    in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    const size_t got = static_cast<size_t>(in.gcount());
    for (size_t i = 0; i < got; ++i) {
      switch (strings.Take(piece[i])) {
        case JsonStrings::Found::kNothing:
          break;
        case JsonStrings::Found::kNul:
          return Speak({"%1 writes \\u0000 (NUL) in its text: GDAL cuts the text there, names or codes "
                        "would be incomplete; nothing imported",
                        "%1 的文字中有 \\u0000 (NUL)：GDAL 读到它就截断文字，点名或编码会不完整，未导入"},
                       {name});
        case JsonStrings::Found::kTooLong:
          return Speak({"%1 holds a text longer than 1 MiB: no name or code is so long; nothing imported",
                        "%1 中有长于 1 MiB 的文字：点名或编码不会这么长，未导入"},
                       {name});
      }
    }
  }
  return "";
}

}  // namespace pqv
