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
// The same as code page 936 bytes, for words written among data (a table's
// titles, the records described); in English should a character have no
// code page 936 form. A line break becomes CR LF, as in the window's text.
std::string SayInCp936(const Text& text, std::initializer_list<std::string_view> args = {});
// The text with every line wider than columns (a Chinese character counting
// two) broken at its last space that fits, going on at the line's own indent.
// For texts filled in from the table of kinds; a line without such a space
// stays whole.
std::string WrapLines(std::string_view text, std::size_t columns = 79);
// Of a text kept elsewhere in both languages, the user's.
std::string_view InUserLanguage(std::string_view english, std::string_view chinese);

}  // namespace pqv::tool
