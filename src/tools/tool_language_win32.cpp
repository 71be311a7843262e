#include "tools/tool_language.h"

#include <windows.h>

namespace pqv::tool {

// Simplified and traditional Chinese alike.
Language SystemLanguage() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE ? Language::kChinese
                                                                   : Language::kEnglish;
}

}  // namespace pqv::tool
