#include "tools/tool_language.h"

namespace pqv::tool {

// With no locale variable set, the C library's locale is "C".
Language SystemLanguage() { return Language::kEnglish; }

}  // namespace pqv::tool
