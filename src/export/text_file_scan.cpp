/*
 * Goes through a text byte by byte to count its lines and to refuse one with a NUL byte or an
 * overlong line. Scanner keeps its state between pieces, so a string scanned at once and a file
 * read in 64 KiB pieces share the same rules. Take is called for each piece in order, then Finish
 * once for the result.
 */
#include "export/text_file_scan.h"

#include <fstream>

#include "core/language_text.h"
#include "core/utf8_path.h"

namespace pqv {
namespace {

class Scanner {
 public:
  // False once the file is refused.
  bool Take(std::string_view piece) {
    for (char c : piece) {
      if (c == '\0') {
        // scan_.lines counts the ended lines, so the current line is one more.
        return Refuse(Speak({"line %1 holds a NUL byte (\\x00): this is no text file, or it is damaged",
                             "第%1行含有 NUL 字节 (\\x00)：这不是文本文件，或文件已损坏"},
                            {std::to_string(scan_.lines + 1)}));
      }
      if (c == '\n') {
        ++scan_.lines;
        line_length_ = 0;
        ended_ = true;
        continue;
      }
      // Counts bytes, a CR included; a line of exactly kLongestTextLine still passes.
      if (++line_length_ > kLongestTextLine) {
        return Refuse(Speak({"line %1 is longer than %2 MiB: no line of points", "第%1行长于 %2 MiB：这不是点位的一行"},
                            {std::to_string(scan_.lines + 1), std::to_string(kLongestTextLine >> 20)}));
      }
    }
    return true;
  }
  TextFileScan Finish() {
    // "a\nb" gives 2 lines with the last one unended; "a" alone gives 1 line and no such mark.
    if (line_length_ > 0) {
      ++scan_.lines;
      scan_.last_line_unended = ended_;  // only where other lines end
    }
    return scan_;
  }

 private:
  bool Refuse(std::string why) {
    scan_.refusal = std::move(why);
    return false;
  }
  TextFileScan scan_;
  size_t line_length_ = 0;
  bool ended_ = false;
};

}  // namespace

TextFileScan ScanText(std::string_view bytes) {
  Scanner scanner;
  scanner.Take(bytes);
  return scanner.Finish();
}

TextFileScan ScanTextFile(const std::string& path) {
  std::ifstream in(PathOfUtf8(path), std::ios::binary);
  Scanner scanner;
  std::string piece(1 << 16, '\0');
  while (in) {
    in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    // The last read usually comes up short and fails the stream, but its gcount bytes are scanned
    // before the loop ends.
    if (!scanner.Take(std::string_view(piece.data(), static_cast<size_t>(in.gcount())))) break;
  }
  return scanner.Finish();
}

// Meant for a scan with last_line_unended set; Finish has then counted that line, so lines is its
// number.
std::string LastLineUnendedText(const TextFileScan& scan) {
  return Speak({"the last line (line %1) lacks the line end every other line has: the file may be cut off, "
                "look at that line",
                "最后一行 (第%1行) 没有其他行都有的行尾：文件可能被截断，请核对此行"},
               {std::to_string(scan.lines)});
}

}  // namespace pqv
