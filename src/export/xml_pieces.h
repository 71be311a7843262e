// An XML document read with expat in pieces, as the LandXML and KML imports read theirs.
#pragma once

#include <expat.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace pqv {

using XmlParser = std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)>;

// A parser for a document in UTF-8, UTF-16 or the code page its declaration
// names (code page 936 as GB2312, GBK or GB18030); null when memory is short.
XmlParser NewXmlParser();

// No attribute or text of a points file comes near this: a longer stretch
// without '<' or '>' is refused before the parser spends long on it.
inline constexpr size_t kLongestXmlStretch = 16u << 20;

// Feeds the parser what read gives (it fills the buffer and returns how much
// it filled, 0 at the end). "" when the document parsed to its end; else,
// UTF-8, where and why it is no well-formed XML (or why it could not be
// read, or a stretch over kLongestXmlStretch).
std::string ParseXmlPieces(XML_Parser parser,
                           const std::function<size_t(char* buffer, size_t size)>& read);

}  // namespace pqv
