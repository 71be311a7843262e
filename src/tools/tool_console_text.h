// What a console shows of the bytes the tools write: the characters they
// stand for, as UTF-16 for WriteConsoleW. Data (a conversion, records, a
// download) is code page 936; the tools' own texts are UTF-8. A character
// whose bytes are split between two writes waits for the rest, so that no
// write shows half a character.
#pragma once

#include <string>
#include <string_view>

namespace pqv::cli {

enum class TextEncoding { kCp936, kUtf8 };

class ConsoleText {
 public:
  // The characters of what has come so far; the bytes of a character not yet
  // complete wait for the next call. A write in the other encoding first
  // gives up what waits as the characters it makes on its own.
  std::u16string Take(std::string_view bytes, TextEncoding encoding);
  // What still waits, as the characters it makes on its own.
  std::u16string Rest();

 private:
  std::string pending_;
  TextEncoding pending_encoding_ = TextEncoding::kUtf8;
};

}  // namespace pqv::cli
