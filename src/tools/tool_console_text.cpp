#include "tools/tool_console_text.h"

#include "core/cp936_text.h"

namespace pqv::cli {
namespace {

// How many bytes at the end of text begin a character that is not complete.
std::size_t IncompleteTail(std::string_view text, TextEncoding encoding) {
  if (encoding == TextEncoding::kCp936) {
    // CR LF is one line break: a CR at the end waits for its LF.
    if (!text.empty() && text.back() == '\r') return 1;
    // A pair is a lead byte 0x81..0xFE and a trail byte; counting lead bytes
    // back from the end tells whether the last one still wants its trail.
    std::size_t leads = 0;
    for (std::size_t i = text.size(); i > 0; --i) {
      const auto byte = static_cast<unsigned char>(text[i - 1]);
      if (byte < 0x81 || byte > 0xFE) break;
      ++leads;
    }
    // The run of lead-range bytes pairs up from its start: an odd run ends
    // in an unpaired lead byte.
    return leads % 2;
  }
  // UTF-8: a lead byte among the last three whose sequence is not complete.
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

// UTF-16 of UTF-8 text; a byte that is not well-formed UTF-8 becomes U+FFFD.
std::u16string FromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 && byte <= 0xF4 ? 4
                               : byte >= 0xE0 ? 3 : byte >= 0xC2 && byte < 0xE0 ? 2 : 0;
    char32_t point = length == 1 ? byte : byte & (0xFF >> (length + 1));
    bool ok = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; ok && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      ok = (next & 0xC0) == 0x80;
      point = (point << 6) | (next & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    ok = ok && point >= kLeast[length] && point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF);
    if (!ok) {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    if (point >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(point);
    }
    i += length;
  }
  return out;
}

// The characters of code page 936 bytes, as the window shows them, except
// that a line feed on its own breaks the line on a console too.
std::u16string FromCp936(std::string_view bytes) {
  std::u16string out = Cp936ToDisplay(bytes);
  for (char16_t& c : out) {
    if (c == u'\u240A') c = u'\n';
  }
  return out;
}

std::u16string Characters(std::string_view bytes, TextEncoding encoding) {
  return encoding == TextEncoding::kCp936 ? FromCp936(bytes) : FromUtf8(bytes);
}

}  // namespace

std::u16string ConsoleText::Take(std::string_view bytes, TextEncoding encoding) {
  std::u16string out;
  if (encoding != pending_encoding_) out = Rest();
  pending_encoding_ = encoding;
  pending_.append(bytes);
  const std::size_t keep = IncompleteTail(pending_, encoding);
  out += Characters(std::string_view(pending_).substr(0, pending_.size() - keep), encoding);
  pending_.erase(0, pending_.size() - keep);
  return out;
}

std::u16string ConsoleText::Rest() {
  std::u16string out = Characters(pending_, pending_encoding_);
  pending_.clear();
  return out;
}

}  // namespace pqv::cli
