#include "tools/tool_texts.h"

#include <algorithm>

#include "core/utf8_text.h"

namespace pqv::tool {

std::string Say(const Text& text, std::initializer_list<std::string_view> args) {
  return pqv::Say(UserLanguage(), text, args);
}

std::string SayInCp936(const Text& text, std::initializer_list<std::string_view> args) {
  std::string bytes;
  return Utf8ToCp936(Say(text, args), &bytes) ? bytes : pqv::Say(Language::kEnglish, text, args);
}

namespace {

// Columns on a console: East Asian wide characters take two.
bool Wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6);
}

// The columns of the UTF-8 character at text[i], and its length in *bytes.
std::size_t CharacterColumns(std::string_view text, std::size_t i, std::size_t* bytes) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  *bytes = std::min(length, text.size() - i);
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < *bytes; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  return Wide(c) ? 2 : 1;
}

// Where a line wider than columns breaks: its last space after the indent that
// fits; npos when the line fits or has no such space.
std::size_t BreakAt(std::string_view line, std::size_t indent, std::size_t columns) {
  std::size_t width = 0, last_space = std::string_view::npos;
  for (std::size_t i = 0, bytes = 1; i < line.size(); i += bytes) {
    if (line[i] == ' ' && i > indent) last_space = i;  // what stands before it fits
    width += CharacterColumns(line, i, &bytes);
    if (width > columns) return last_space;
  }
  return std::string_view::npos;
}

std::string WrapLine(std::string_view line, std::size_t columns) {
  const std::size_t indent = std::min(line.find_first_not_of(' '), line.size());
  std::string wrapped, rest(line);
  for (std::size_t cut; (cut = BreakAt(rest, indent, columns)) != std::string_view::npos;) {
    const std::size_t next = rest.find_first_not_of(' ', cut);
    if (next == std::string::npos) break;  // only spaces after the break
    wrapped += rest.substr(0, cut) + "\n";
    rest = std::string(indent, ' ') + rest.substr(next);
  }
  return wrapped + rest;
}

}  // namespace

std::string WrapLines(std::string_view text, std::size_t columns) {
  std::string wrapped;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool ended = end != std::string_view::npos;
    if (!ended) end = text.size();
    wrapped += WrapLine(text.substr(start, end - start), columns);
    if (ended) wrapped += '\n';
    start = end + 1;
  }
  return wrapped;
}

std::string_view InUserLanguage(std::string_view english, std::string_view chinese) {
  return UserLanguage() == Language::kChinese ? chinese : english;
}

}  // namespace pqv::tool
