// The tools' own texts in both their languages. Every text a tool writes for
// its user (help, status lines, reasons) is a Text in cli_text_table.h; the
// program's own messages ("通讯结束") and the data are the same in both.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/language_text.h"
#include "tools/tool_language.h"

namespace pqv::tool {

using pqv::Text;

using pqv::Say;
// The text in the user's language.
std::string Say(const Text& text, std::initializer_list<std::string_view> args = {});
// Of a text kept elsewhere in both languages, the user's.
std::string_view InUserLanguage(std::string_view english, std::string_view chinese);

}  // namespace pqv::tool
