// What every conversion gives back: the new text of the window, or the
// message to show (UTF-8) when it cannot convert.
#pragma once

#include <string>

namespace pqv {

struct ConversionResult {
  bool ok = false;
  std::string text;     // the output bytes, when ok
  std::string message;  // "转换失败" or "文件格式不正确", when not ok

  static ConversionResult Success(std::string text) { return {true, std::move(text), {}}; }
  static ConversionResult Failure(std::string message) { return {false, {}, std::move(message)}; }
};

}  // namespace pqv
