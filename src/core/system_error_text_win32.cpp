#include "core/language_text.h"
#include "core/system_error_text.h"

#include "core/win32_api.h"

namespace pqv {
namespace {

// The text in the language asked for; empty when Windows has none in it.
std::string TextIn(DWORD error, DWORD language) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, language, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string utf8 = length > 0 ? Utf8FromWide({text, length}) : std::string();
  if (text) LocalFree(text);
  // The texts end in a line break, after a full stop.
  while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r' || utf8.back() == ' ')) {
    utf8.pop_back();
  }
  return utf8;
}

}  // namespace

std::string SystemErrorText(unsigned long error) {
  const DWORD language = ChosenLanguage() == Language::kChinese
                             ? MAKELANGID(LANG_CHINESE_SIMPLIFIED, SUBLANG_CHINESE_SIMPLIFIED)
                             : MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
  std::string text = TextIn(error, language);
  if (text.empty()) text = TextIn(error, 0);  // the system's own language
  return text;
}

}  // namespace pqv
