#include "export/text_file_scan.h"

#include <fstream>

#include "core/utf8_path.h"

namespace pqv {
namespace {

class Scanner {
 public:
  // False once the file is refused.
  bool Take(std::string_view piece) {
    for (char c : piece) {
      if (c == '\0') return Refuse("第" + std::to_string(scan_.lines + 1) +
                                   "行含有 NUL 字节 (\\x00)：这不是文本文件，或文件已损坏");
      if (c == '\n') {
        ++scan_.lines;
        line_length_ = 0;
        ended_ = true;
        continue;
      }
      if (++line_length_ > kLongestTextLine) {
        return Refuse("第" + std::to_string(scan_.lines + 1) + "行长于 " +
                      std::to_string(kLongestTextLine >> 20) + " MiB：这不是点位的一行");
      }
    }
    return true;
  }
  TextFileScan Finish() {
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
    if (!scanner.Take(std::string_view(piece.data(), static_cast<size_t>(in.gcount())))) break;
  }
  return scanner.Finish();
}

std::string LastLineUnendedText(const TextFileScan& scan) {
  return "最后一行 (第" + std::to_string(scan.lines) +
         "行) 没有其他行都有的行尾：文件可能被截断，请核对此行";
}

}  // namespace pqv
