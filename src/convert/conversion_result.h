// What every conversion gives back: the new text of the window, or the
// message to show (UTF-8) when it cannot convert; and the lines of the new
// text that the uploads would read otherwise than the conversion meant.
#pragma once

#include <string>

#include "core/language_text.h"
#include "core/line_notes.h"

namespace pqv {

inline constexpr Text kConversionWarning{
    "An upload would read the following lines of the result otherwise (their bytes are kept as they were):",
    "转换结果中以下各行上传时会读成别的内容(字节已原样保留):"};

struct ConversionResult {
  bool ok = false;
  std::string text;     // the output bytes, when ok
  std::string message;  // "转换失败" or "文件格式不正确", when not ok
  LineNotes warnings;   // by line of the output, when ok; the bytes are kept as they were

  static ConversionResult Success(std::string text, LineNotes warnings = {}) {
    return {true, std::move(text), {}, std::move(warnings)};
  }
  static ConversionResult Failure(std::string message) {
    return {false, {}, std::move(message), {}};
  }

  // The notice beside the result: empty when there is nothing to warn of.
  std::string Warning() const {
    if (warnings.Empty()) return {};
    return Speak(kConversionWarning) + "\n" + warnings.Listing();
  }
};

}  // namespace pqv
