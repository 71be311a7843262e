#include "export/found_points.h"

#include <algorithm>
#include <cmath>

#include "convert/code_words.h"
#include "core/language_text.h"
#include "core/cp936_text.h"
#include "core/numbers.h"
#include "core/utf8_text.h"
#include "linework/control_words.h"
#include "points/number_text.h"

namespace pqv {
namespace {

// Text of the file in code page 936: UTF-8 when it is UTF-8, else (when the
// format does not say) the bytes as they stand.
// Bytes that are no character of code page 936 (a lead byte without its
// trail) are no text: they are not copied into a line.
bool ToCp936(const std::string& text, bool already_cp936, std::string* bytes) {
  if (already_cp936) {
    const std::u16string shown = Cp936ToDisplay(text);
    if (std::any_of(shown.begin(), shown.end(), [](char16_t c) { return c >= 0xEF80 && c <= 0xEFFF; })) {
      return false;
    }
    *bytes = text;
    return true;
  }
  return Utf8ToCp936(text, bytes);
}

// A name or code fit for a coordinate line: no comma, no space, no control
// byte, which would end or cut its field.
bool FitsCoordinateLine(std::string_view bytes) {
  return std::none_of(bytes.begin(), bytes.end(), [](char c) {
    return c == ',' || c == ' ' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
}

// A code followed by control words ("路边线 B") keeps them, after one space:
// the points' readers take them apart again, the uploads send the code alone.
// Cuts them off the code; empty when the code holds none.
std::string ControlWordsOff(std::string* code) {
  const std::string_view words = WordsAfterFirst(*code);
  const size_t space = code->find(' ');
  if (words.empty() || space == 0 || !ReadControlWords(words)) return {};
  std::string kept(words);
  code->resize(space);
  return kept;
}

}  // namespace

ImportResult ImportRefused(std::string message) {
  ImportResult result;
  result.message = std::move(message);
  return result;
}

std::string Shown(const std::string& text, bool is_cp936) {
  const std::string characters = is_cp936 ? Cp936ToUtf8(text) : text;
  // Control bytes as \xNN: a message is never cut or garbled at one.
  std::string shown;
  for (char c : characters) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      constexpr char kDigits[] = "0123456789ABCDEF";
      shown += "\\x";
      shown += kDigits[byte >> 4];
      shown += kDigits[byte & 15];
    } else {
      shown += c;
    }
  }
  return shown;
}

std::optional<double> ReadHeightText(std::string_view text) {
  if (std::optional<double> number = ReadNumberText(text)) return number;
  const size_t end = text.find_last_not_of(" \t\r");
  if (end == std::string_view::npos) return std::nullopt;
  text = text.substr(0, end + 1);
  // UTF-8 and code page 936 "米", and "m" in either letter case.
  for (std::string_view unit : {"\xe7\xb1\xb3", "\xc3\xd7", "m", "M"}) {
    if (text.size() > unit.size() && text.substr(text.size() - unit.size()) == unit) {
      return ReadNumberText(text.substr(0, text.size() - unit.size()));
    }
  }
  return std::nullopt;
}

bool LineWriter::Fit(const FoundPoint& point, const Text& field, std::string* bytes, bool unique) {
  if (bytes->size() > kLongestNameOrCode) {
    Problem(point, Speak({"the %1 is longer than %2 bytes", "%1长于 %2 字节"},
                         {Speak(field), std::to_string(kLongestNameOrCode)}));
    return false;
  }
  // A NUL is no character of any name: the text around it is poisoned or cut.
  if (bytes->find('\0') != std::string::npos) {
    Problem(point, Speak({"the %1 \"%2\" holds a NUL byte", "%1 \"%2\" 含有 NUL 字节"},
                         {Speak(field), Shown(*bytes, true)}));
    return false;
  }
  if (FitsCoordinateLine(*bytes) && !(unique && renamed_.count(*bytes))) return true;
  if (strict_names_) {
    Problem(point, Speak({"the %1 \"%2\" holds a comma, a space or a control character, which a coordinate "
                          "line cannot hold",
                          "%1 \"%2\" 含有逗号、空格或控制字符，坐标行无法容纳"},
                         {Speak(field), Shown(*bytes, true)}));
    return false;
  }
  const std::string old = *bytes;
  for (char& c : *bytes) {
    if (!FitsCoordinateLine(std::string_view(&c, 1))) c = kNameMark;
  }
  // Never two points under one name: a renamed name that is taken gets -2, -3 ...
  if (unique) {
    const std::string base = *bytes;
    for (size_t n = 2; names_.count(*bytes); ++n) *bytes = base + kNameMark + std::to_string(n);
    renamed_.insert(*bytes);
  }
  Problem(Speak({"%1: the %2 \"%3\" becomes \"%4\" (spaces, commas and control characters become %5)",
                 "%1：%2 \"%3\" 改为 \"%4\" (空格、逗号和控制字符改为 %5)"},
                {point.where, Speak(field), Shown(old, true), Shown(*bytes, true), std::string(1, kNameMark)}));
  return true;
}

void LineWriter::Write(const FoundPoint& point) {
  std::string name, code;
  if (!ToCp936(point.name, point.name_is_cp936, &name) ||
      !ToCp936(point.code, point.code_is_cp936, &code)) {
    Problem(point, Speak({"the name or the code holds a character code page 936 cannot show, or bytes that are "
                          "no text of their encoding",
                          "点名或编码含有代码页 936 无法表示的字符，或不是正确的文字编码"}));
    return;
  }
  const std::string control_words = ControlWordsOff(&code);
  if (!Fit(point, {"name", "点名"}, &name, true) || !Fit(point, {"code", "编码"}, &code, false)) return;
  if (!std::isfinite(point.east) || !std::isfinite(point.north) ||
      (point.height && !std::isfinite(*point.height))) {
    Problem(point, Speak({"a coordinate is not a number", "坐标不是数"}));
    return;
  }
  if (!point.height) ++without_height_;
  names_.insert(name);
  // The fields are checked above: the line is written as it stands, as the
  // conversions write theirs (numbers with three decimals, CR LF), and as it
  // comes, so that a large file's points are not held twice.
  std::string& text = result_->text;
  text += name;
  text += ',';
  text += code;
  if (!control_words.empty()) text += ' ' + control_words;
  text += ',';
  text += FormatFixed(point.east, 3);
  text += ',';
  text += FormatFixed(point.north, 3);
  text += ',';
  if (point.height) text += FormatFixed(*point.height, 3);
  text += "\r\n";
  ++result_->points;
}

void LineWriter::Problem(const FoundPoint& point, const std::string& why) {
  Problem(point.where +
          (point.name.empty() ? "" : " (" + Shown(point.name, point.name_is_cp936) + ")") +
          Speak({": not imported: %1", "：未导入：%1"}, {why}));
}

void LineWriter::NoHeight(const FoundPoint& point, const std::string& text) {
  Problem(Speak({"%1: the height \"%2\" is not a number: the point is imported without a height",
                 "%1：高程 \"%2\" 不是数：此点不带高程导入"},
                {point.where + (point.name.empty() ? "" : " (" + Shown(point.name, point.name_is_cp936) + ")"),
                 text}));
}

void LineWriter::Finish() {
  if (without_height_ > 0) {
    Note(Speak({"%1 points have no height: their height fields are left empty", "%1 个点没有高程：高程字段留空"},
                  {std::to_string(without_height_)}));
  }
}

}  // namespace pqv
