#include "export/found_points.h"

#include <algorithm>
#include <cmath>

#include "convert/code_words.h"
#include "core/language_text.h"
#include "core/numbers.h"
#include "core/utf8_text.h"
#include "linework/control_words.h"

namespace pqv {
namespace {

// Text of the file in code page 936: UTF-8 when it is UTF-8, else (when the
// format does not say) the bytes as they stand.
bool ToCp936(const std::string& text, bool already_cp936, std::string* bytes) {
  if (already_cp936) {
    *bytes = text;
    return true;
  }
  return Utf8ToCp936(text, bytes);
}

// A name or code fit for a coordinate line: no comma, no space, no control
// byte, which would end or cut its field.
bool FitsCoordinateLine(const std::string& bytes) {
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
  return is_cp936 ? Cp936ToUtf8(text) : text;
}

void LineWriter::Write(const FoundPoint& point) {
  std::string name, code;
  if (!ToCp936(point.name, point.name_is_cp936, &name) ||
      !ToCp936(point.code, point.code_is_cp936, &code)) {
    Problem(point, Speak({"the name or the code holds a character code page 936 cannot show",
                          "点名或编码含有代码页 936 无法表示的字符"}));
    return;
  }
  const std::string control_words = ControlWordsOff(&code);
  for (const auto& [field, bytes] : {std::pair{Text{"name", "点名"}, &name}, std::pair{Text{"code", "编码"}, &code}}) {
    if (!FitsCoordinateLine(*bytes)) {
      Problem(point, Speak({"the %1 \"%2\" holds a comma, a space or a control character, which a coordinate line cannot hold",
                            "%1 \"%2\" 含有逗号、空格或控制字符，坐标行无法容纳"},
                           {Speak(field), Cp936ToUtf8(*bytes)}));
      return;
    }
  }
  if (!std::isfinite(point.east) || !std::isfinite(point.north) ||
      (point.height && !std::isfinite(*point.height))) {
    Problem(point, Speak({"a coordinate is not a number", "坐标不是数"}));
    return;
  }
  if (!point.height) ++without_height_;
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

void LineWriter::Finish() {
  if (without_height_ > 0) {
    Note(Speak({"%1 points have no height: their height fields are left empty", "%1 个点没有高程：高程字段留空"},
                  {std::to_string(without_height_)}));
  }
}

}  // namespace pqv
