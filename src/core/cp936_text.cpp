/*
 * Translates between CP936 bytes and UTF-16 through lookup tables that are built once, on first
 * use. Both directions draw on the same assignments: Assign lets a character be claimed once, and
 * a byte or pair whose character is already taken gets a mark or stays undecoded. That is what
 * keeps the round trip exact. Typed text goes through MakeStorable first, since DisplayToCp936
 * turns raw control characters other than tab and line feed into '?'.
 */
#include "core/cp936_text.h"

#include <array>
#include <cstdint>
#include <memory>

namespace pqv {
namespace {

constexpr char16_t kControlPictures = 0x2400;  // U+2400 + byte for C0 controls
constexpr char16_t kDeletePicture = 0x2421;
// Byte 0x81 on its own becomes U+EF81.
constexpr char16_t kHighByteMarks = 0xEF00;  // U+EF00 + byte for 0x81 .. 0xFF alone
constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kParagraphSeparator = 0x2029;
constexpr std::uint16_t kCrLf = 0x0D0A;

bool IsLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The character tables have 65536 entries, so any char16_t is a valid index and needs no range
// check.
struct Tables {
  std::array<char16_t, 256> single{};       // the character of a byte on its own
  std::array<char16_t, 0x10000> pair{};     // lead << 8 | trail -> character, 0 = no pair
  std::array<std::uint16_t, 0x10000> code{};  // character -> its byte or byte pair
  std::array<std::uint8_t, 0x10000> width{};  // character -> bytes, 0 = cannot be held

  // Gives c the bytes; false when c already stands for other bytes, so that
  // every character keeps one meaning.
  bool Assign(char16_t c, std::uint16_t bytes, std::uint8_t n) {
    if (width[c] != 0) return false;
    code[c] = bytes;
    width[c] = n;
    return true;
  }
};

#include "core/cp936_table.inc"

// The order decides who gets a contested character: line breaks first, then single bytes, then
// pairs. Since '\n' is claimed for CR LF at the start, the lone byte 0x0A needs its picture
// U+240A.
std::unique_ptr<Tables> BuildTables() {
  auto t = std::make_unique<Tables>();
  t->Assign('\n', kCrLf, 2);
  // Both separators encode to CR LF but are not produced by decoding, which gives '\n'.
  t->Assign(kLineSeparator, kCrLf, 2);
  t->Assign(kParagraphSeparator, kCrLf, 2);
  for (unsigned b = 0; b < 0x80; ++b) {
    char16_t c = b == '\t'  ? u'\t'
                 : b < 0x20 ? static_cast<char16_t>(kControlPictures + b)
                 : b == 0x7F ? kDeletePicture
                             : static_cast<char16_t>(b);
    t->single[b] = c;
    t->Assign(c, static_cast<std::uint16_t>(b), 1);
  }
  for (unsigned b = 0x80; b < 0x100; ++b) {
    char16_t c = kCp936Singles[b - 0x80];
    // A byte with no table entry, or with one that is already claimed, falls back to its mark.
    if (c == 0 || !t->Assign(c, static_cast<std::uint16_t>(b), 1)) {
      c = static_cast<char16_t>(kHighByteMarks + b);
      t->Assign(c, static_cast<std::uint16_t>(b), 1);
    }
    t->single[b] = c;
  }
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      char16_t c = kCp936Pairs[lead - 0x81][trail - 0x40];
      auto pair = static_cast<std::uint16_t>(lead << 8 | trail);
      // Refuses empty entries, ASCII and surrogates, because a pair must show as one UTF-16 unit
      // of its own. A refused pair keeps 0 in the pair table and is shown as two single bytes.
      if (c >= 0x80 && !IsSurrogate(c) && t->Assign(c, pair, 2)) t->pair[pair] = c;
    }
  }
  return t;
}

const Tables& Table() {
  // Initialisation of a local static is thread-safe, and the tables, over 300 KB, stay on the heap
  // instead of passing over the stack.
  static const std::unique_ptr<Tables> tables = BuildTables();
  return *tables;
}

}  // namespace

std::u16string Cp936ToDisplay(std::string_view bytes) {
  const Tables& t = Table();
  std::u16string out;
  out.reserve(bytes.size());
  std::size_t n = bytes.size();
  for (std::size_t i = 0; i < n;) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (b == '\r' && i + 1 < n && bytes[i + 1] == '\n') {
      out.push_back(u'\n');
      i += 2;
      continue;
    }
    if (IsLeadByte(b) && i + 1 < n) {
      // Bytes B0 A1 look up index 0xB0A1 and give U+554A. A CR can never be swallowed as a trail
      // byte, because pairs are filled from trail 0x40 upwards.
      char16_t c = t.pair[b << 8 | static_cast<unsigned char>(bytes[i + 1])];
      if (c != 0) {
        out.push_back(c);
        i += 2;
        continue;
      }
    }
    // Consumes one byte even after a failed pair, so the following byte can still start a pair or
    // a CR LF.
    out.push_back(t.single[b]);
    ++i;
  }
  return out;
}

std::string DisplayToCp936(std::u16string_view text) {
  const Tables& t = Table();
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (char16_t c : text) {
    std::uint16_t code = t.code[c];
    switch (t.width[c]) {
      case 1:
        out.push_back(static_cast<char>(code));
        break;
      case 2:
        // High byte first: 0x0D0A is written as CR, then LF.
        out.push_back(static_cast<char>(code >> 8));
        out.push_back(static_cast<char>(code & 0xFF));
        break;
      default:
        out.push_back('?');
    }
  }
  return out;
}

std::size_t Cp936Width(char16_t c) { return Table().width[c]; }

std::u16string MakeStorable(std::u16string_view text) {
  const Tables& t = Table();
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    bool next_is_low = i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (c == u'\r') {
      // Skips the LF of a CR LF, so that the two give one line break and not two.
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out.push_back(u'\n');
    } else if (c == kLineSeparator || c == kParagraphSeparator || c == u'\n' || c == u'\t') {
      out.push_back(c == u'\t' ? u'\t' : u'\n');
    } else if (c < 0x20) {
      out.push_back(static_cast<char16_t>(kControlPictures + c));
    } else if (c == 0x7F) {
      out.push_back(kDeletePicture);
    } else if (c >= 0xD800 && c <= 0xDBFF && next_is_low) {
      // Both halves are consumed here; left to the last branch, each would add a '?' of its own.
      out.push_back(u'?');
      ++i;
    } else {
      // Marks copied out of the window have a width and pass unchanged, while a surrogate without
      // its partner has none and becomes '?'.
      out.push_back(t.width[c] != 0 ? c : u'?');
    }
  }
  return out;
}

}  // namespace pqv
