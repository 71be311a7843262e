/*
 * Decodes DXF text into code page 936 and escapes such text for writing. DxfEncodingOf settles how
 * the bytes are read, and DecodeDxfText checks the length and runs a Decoder, which walks the text
 * once with at_ as its position and collects out_ or, on the first failure, why_. Escapes are
 * tried before plain characters, and what is not a valid escape stays as text. EscapeDxfText and
 * DxfUpper step over double-byte characters with the same IsCp936Pair as the Decoder, so that a
 * second byte is not taken for a letter or a backslash.
 */
#include "export/dxf_text.h"

#include <cstdint>

#include "core/language_text.h"
#include "core/utf8_text.h"

namespace pqv {
namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = Upper(c);
  return upper;
}

// The prefix must be given in capitals, since only the text is raised. `at` may equal the text's
// size but not exceed it, or the unsigned subtraction wraps round.
bool StartsWithNoCase(std::string_view text, size_t at, std::string_view prefix) {
  if (text.size() - at < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Upper(text[at + i]) != prefix[i]) return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Upper(c);
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The number of `digits` hex digits at `at`, or -1.
long Hex(std::string_view text, size_t at, size_t digits) {
  // Too few characters left is -1 as well, so callers need no length check of their own. For 68C0
  // the value runs 6, 104, 1676, 26816.
  if (text.size() < at + digits) return -1;
  long value = 0;
  for (size_t i = 0; i < digits; ++i) {
    int digit = HexDigit(text[at + i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

// The second byte may be an ASCII letter, a backslash (5C) or a brace, which is why bytes cannot
// be looked at singly. A lead byte at the end of the text, or before a byte such as '7' (37), is
// no pair.
bool IsCp936Pair(std::string_view text, size_t at) {
  if (at + 1 >= text.size()) return false;
  auto lead = static_cast<unsigned char>(text[at]);
  auto trail = static_cast<unsigned char>(text[at + 1]);
  return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

// Windows-1252 bytes 0x80 .. 0x9F; the rest are Latin-1. 0: unassigned.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Length of the well-formed UTF-8 sequence at `at`, 0 when there is none.
size_t Utf8Length(std::string_view text, size_t at) {
  // The first byte gives the length: E7 means 3. C0, C1 and F5 upwards start no valid sequence and
  // give 0; IsUtf8 then judges the bytes that follow.
  auto c = static_cast<unsigned char>(text[at]);
  size_t length = c < 0x80 ? 1 : c >= 0xC2 && c < 0xE0 ? 2 : c >= 0xE0 && c < 0xF0 ? 3
                 : c >= 0xF0 && c < 0xF5              ? 4
                                                      : 0;
  if (length == 0 || text.size() - at < length) return 0;
  return IsUtf8(text.substr(at, length)) ? length : 0;
}

// Good for one Run, which moves the result out. It keeps a view of the text and a reference to the
// encoding, so both must outlive it.
class Decoder {
 public:
  Decoder(std::string_view text, const DxfEncoding& encoding, DxfTextKind kind)
      : text_(text), encoding_(encoding), mtext_(kind == DxfTextKind::kMText) {}

  // Ends because each Step either moves at_ forward or sets why_; a new branch must do one of the
  // two. *out is written only on success, so after a failure the caller still has its old value.
  bool Run(std::string* out, std::string* why) {
    while (at_ < text_.size() && why_.empty()) Step();
    if (!why_.empty()) {
      *why = why_;
      return false;
    }
    *out = std::move(out_);
    return true;
  }

 private:
  void Step() {
    const char c = text_[at_];
    // When Escape returns false it has not moved at_, and the backslash goes on to Character as
    // ordinary text. So \U+12, with too few digits, comes out as it stands.
    if (c == '\\' && Escape()) return;
    if (mtext_ && (c == '{' || c == '}')) {  // grouping of formatting
      ++at_;
      return;
    }
    // The bound makes sure there is a third character, which ControlCode reads without checking. A
    // "%%" at the very end is therefore plain text.
    if (c == '%' && at_ + 2 < text_.size() && text_[at_ + 1] == '%' && ControlCode()) return;
    Character();
  }

  // \U+XXXX, \M+nXXXX and, in MTEXT, the formatting codes.
  bool Escape() {
    if (StartsWithNoCase(text_, at_, "\\U+")) {
      long code = Hex(text_, at_ + 3, 4);
      if (code < 0) return false;
      at_ += 7;
      // A character beyond U+FFFF is written as its two surrogates.
      if (code >= 0xD800 && code < 0xDC00 && StartsWithNoCase(text_, at_, "\\U+")) {
        long low = Hex(text_, at_ + 3, 4);
        if (low >= 0xDC00 && low < 0xE000) {
          code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          at_ += 7;
        }
      }
      Unicode(static_cast<char32_t>(code));
      return true;
    }
    if (StartsWithNoCase(text_, at_, "\\M+") && at_ + 3 < text_.size()) {
      const char page = text_[at_ + 3];
      long code = Hex(text_, at_ + 4, 4);
      if (page < '1' || page > '5' || code < 0) return false;
      // at_ stays where it is here: setting why_ is what ends Run. The message shows the page
      // digit and the four hex digits, such as 1889F.
      if (page != '5') {
        why_ = Speak({"holds a double-byte character outside code page 936 (\\M+%1)", "含有代码页 936 以外的双字节字符 (\\M+%1)"},
                     {text_.substr(at_ + 3, 5)});
        return true;
      }
      // The digits are already code page 936, so they bypass Utf8: B5E3 is appended as the bytes
      // B5 and E3.
      out_ += static_cast<char>(code >> 8);
      out_ += static_cast<char>(code & 0xFF);
      at_ += 8;
      return true;
    }
    // From here on only MTEXT is concerned. In plain text \P or \{ stays as it is, as does a
    // backslash that ends the text.
    if (!mtext_ || at_ + 1 >= text_.size()) return false;
    const char code = text_[at_ + 1];
    switch (code) {
      case 'P':
        out_ += '\n';
        at_ += 2;
        return true;
      case '~':
        out_ += ' ';
        at_ += 2;
        return true;
      case '\\':
      case '{':
      case '}':
        out_ += code;
        at_ += 2;
        return true;
      case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': case 'N':
        at_ += 2;  // underline, overline, strike-through, column break
        return true;
      case 'A': case 'C': case 'c': case 'F': case 'f': case 'H': case 'h':
      case 'Q': case 'T': case 'W': case 'p': case 'X': {
        // A code without its ';' swallows the rest of the text. Searching by bytes cannot stop
        // inside a double-byte font name, since ';' (3B) lies below the second bytes, which start
        // at 40.
        size_t end = text_.find(';', at_);  // alignment, colour, font, height ...
        at_ = end == std::string_view::npos ? text_.size() : end + 1;
        return true;
      }
      case 'S': {  // stacked text: numerator and denominator
        size_t end = text_.find(';', at_);
        if (end == std::string_view::npos) end = text_.size();
        for (char part : text_.substr(at_ + 2, end - at_ - 2)) {
          out_ += (part == '^' || part == '#') ? '/' : part;
        }
        at_ = end == text_.size() ? end : end + 1;
        return true;
      }
      default:
        return false;
    }
  }

  // %%d, %%p, %%c, %%% and the toggles %%u, %%o, %%k.
  bool ControlCode() {
    // On an unknown letter nothing is consumed, and Step passes the first '%' on as text. In
    // %%%%%u the first three give one '%' and the remaining %%u gives nothing.
    switch (Upper(text_[at_ + 2])) {
      case '%':
        out_ += '%';
        break;
      case 'D':
        Unicode(0x00B0);
        break;
      case 'P':
        Unicode(0x00B1);
        break;
      case 'C':
        Unicode(0x2300);
        break;
      case 'U':
      case 'O':
      case 'K':
        break;
      default:
        return false;
    }
    at_ += 3;
    return true;
  }

  void Character() {
    const auto byte = static_cast<unsigned char>(text_[at_]);
    switch (encoding_.kind) {
      case DxfEncoding::Kind::kCp936: {
        // Both bytes of a pair are taken in one step. In 81 5C the 5C would otherwise reach Step
        // as a backslash and could start an escape. A byte that is part of no pair is copied
        // alone.
        size_t length = IsCp936Pair(text_, at_) ? 2 : 1;
        out_.append(text_.substr(at_, length));
        at_ += length;
        return;
      }
      case DxfEncoding::Kind::kUtf8: {
        size_t length = Utf8Length(text_, at_);
        if (length == 0) {
          why_ = Speak({"the text is not UTF-8 (drawings of AutoCAD 2007 and later keep their text in UTF-8)",
                        "文字不是 UTF-8 (AutoCAD 2007 及以后的图形以 UTF-8 存文字)"});
          return;
        }
        Utf8(text_.substr(at_, length));
        at_ += length;
        return;
      }
      case DxfEncoding::Kind::kCp1252: {
        // Only 80 to 9F need the table; the other bytes equal their Unicode number, so E9 is
        // U+00E9.
        char16_t code = byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : byte;
        if (code == 0) {
          why_ = Speak({"the text holds a byte code page 1252 does not have", "文字含有代码页 1252 没有的字节"});
          return;
        }
        ++at_;
        Unicode(code);
        return;
      }
      case DxfEncoding::Kind::kOther:
        // ASCII is read the same whatever the code page, so a drawing in ANSI_950 fails only on
        // texts with a byte from 80 up.
        if (byte >= 0x80) {
          why_ = Speak({"the text of the drawing's code page %1 cannot be read (ANSI_936, ANSI_1252 and UTF-8 can)",
                        "图形的代码页 %1 的文字无法读取 (可读 ANSI_936、ANSI_1252 和 UTF-8)"},
                       {encoding_.name});
          return;
        }
        out_ += static_cast<char>(byte);
        ++at_;
        return;
    }
  }

  // Goes through UTF-8 because Utf8ToCp936 takes that: U+68C0 becomes E6 A3 80, then BC EC in code
  // page 936.
  void Unicode(char32_t code) {
    std::string utf8;
    if (code < 0x80) {
      utf8 += static_cast<char>(code);
    } else if (code < 0x800) {
      utf8 += static_cast<char>(0xC0 | (code >> 6));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      utf8 += static_cast<char>(0xE0 | (code >> 12));
      utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      utf8 += static_cast<char>(0xF0 | (code >> 18));
      utf8 += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    }
    Utf8(utf8);
  }

  // Takes one character at a time, so that the message can name the one that has no code page 936
  // form.
  void Utf8(std::string_view utf8) {
    if (utf8.size() == 1) {  // ASCII, by far the most text
      out_ += utf8[0];
      return;
    }
    std::string bytes;
    if (!Utf8ToCp936(utf8, &bytes)) {
      // A lone surrogate, as from \U+D800, makes three bytes that are not valid UTF-8; '?' keeps
      // them out of the message.
      why_ = Speak({"the character %1 cannot be shown in code page 936", "字符 %1 无法以代码页 936 表示"},
                   {IsUtf8(utf8) ? std::string(utf8) : std::string("?")});
      return;
    }
    out_ += bytes;
  }

  std::string_view text_;
  const DxfEncoding& encoding_;
  bool mtext_;
  size_t at_ = 0;
  std::string out_;
  std::string why_;
};

}  // namespace

DxfEncoding DxfEncodingOf(std::string_view version, std::string_view code_page) {
  DxfEncoding encoding;
  encoding.name = code_page.empty() ? "ANSI_1252" : std::string(code_page);
  const std::string upper_version = UpperAscii(version);
  // Compared as strings, which orders versions correctly only at equal length: AC1015 is below
  // AC1021, but a short "AC9" would count as above it. Hence the test for six characters.
  if (upper_version.size() == 6 && upper_version.starts_with("AC") &&
      upper_version.compare("AC1021") >= 0) {
    encoding.kind = DxfEncoding::Kind::kUtf8;
    encoding.name = "UTF-8";
    return encoding;
  }
  const std::string page = UpperAscii(code_page);
  if (page == "ANSI_936" || page == "GB2312" || page == "GBK" || page == "CP936") {
    encoding.kind = DxfEncoding::Kind::kCp936;
  } else if (page.empty() || page == "ANSI_1252") {
    encoding.kind = DxfEncoding::Kind::kCp1252;
  } else if (page == "UTF-8" || page == "UTF8") {
    encoding.kind = DxfEncoding::Kind::kUtf8;
  } else {
    encoding.kind = DxfEncoding::Kind::kOther;
  }
  return encoding;
}

bool DecodeDxfText(std::string_view text, const DxfEncoding& encoding, DxfTextKind kind,
                   std::string* cp936, std::string* why) {
  // Exactly 65536 bytes still pass.
  if (text.size() > kLongestDxfText) {
    *why = Speak({"a text longer than %1 KiB", "文字长于 %1 KiB"}, {std::to_string(kLongestDxfText >> 10)});
    return false;
  }
  return Decoder(text, encoding, kind).Run(cp936, why);
}

std::string DxfUpper(std::string_view cp936) {
  std::string upper(cp936);
  for (size_t at = 0; at < upper.size(); ++at) {
    // A second byte from 61 to 7A looks like a small letter. Raising it would turn 81 61 into 81
    // 41, another character.
    if (IsCp936Pair(upper, at)) {
      ++at;
    } else {
      upper[at] = Upper(upper[at]);
    }
  }
  return upper;
}

// Meant for text read back as kPlain: MTEXT's \P and braces are not escaped.
std::string EscapeDxfText(std::string_view cp936) {
  std::string out;
  out.reserve(cp936.size());
  for (size_t at = 0; at < cp936.size();) {
    if (IsCp936Pair(cp936, at)) {
      out.append(cp936.substr(at, 2));
      at += 2;
      continue;
    }
    const char c = cp936[at];
    // Only a backslash before U+ or M+ is replaced, even if no valid hex digits follow. \U+0041
    // becomes \U+005CU+0041, which decodes to a backslash and then the plain text U+0041.
    if (c == '\\' && (StartsWithNoCase(cp936, at + 1, "U+") || StartsWithNoCase(cp936, at + 1, "M+"))) {
      out += "\\U+005C";
    } else if (c == '%' && at + 1 < cp936.size() && cp936[at + 1] == '%') {
      // Each '%' with another behind it becomes three, and the last of a run stays single. So %%d
      // is written %%%%d and reads back as '%' and then %d.
      out += "%%%";
    } else {
      out += c;
    }
    ++at;
  }
  return out;
}

}  // namespace pqv
