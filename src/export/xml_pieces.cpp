#include "export/xml_pieces.h"

#include <string_view>

#include "core/cp936_text.h"
#include "core/language_text.h"

namespace pqv {
namespace {

// LandXML from Chinese programs may say encoding="GB2312" (or GBK): expat
// knows only UTF-8, UTF-16 and Latin-1 itself, so code page 936 is given to
// it here, a lead byte and its trail byte a character.
int ConvertCp936Pair(void*, const char* pair) {
  const std::u16string character = Cp936ToDisplay(std::string_view(pair, 2));
  return character.size() == 1 ? character[0] : -1;
}

int TakeCp936Encoding(void*, const XML_Char* name, XML_Encoding* info) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  if (upper != "GB2312" && upper != "GBK" && upper != "CP936" && upper != "GB18030") {
    return XML_STATUS_ERROR;
  }
  for (int byte = 0; byte < 256; ++byte) {
    if (byte < 0x80) {
      info->map[byte] = byte;
    } else if (byte == 0x80) {
      info->map[byte] = 0x20AC;  // the euro sign
    } else {
      info->map[byte] = byte == 0xFF ? -1 : -2;  // a lead byte: two bytes a character
    }
  }
  info->data = nullptr;
  info->convert = ConvertCp936Pair;
  info->release = nullptr;
  return XML_STATUS_OK;
}

}  // namespace

XmlParser NewXmlParser() {
  XmlParser parser(XML_ParserCreate(nullptr), XML_ParserFree);
  if (parser) XML_SetUnknownEncodingHandler(parser.get(), TakeCp936Encoding, nullptr);
  return parser;
}

std::string ParseXmlPieces(XML_Parser parser,
                           const std::function<size_t(char* buffer, size_t size)>& read) {
  constexpr size_t kPiece = 1 << 16;
  bool last = false;
  size_t stretch = 0;  // bytes since the last '<' or '>'
  while (!last) {
    void* buffer = XML_GetBuffer(parser, static_cast<int>(kPiece));
    if (!buffer) return Speak({"cannot read the XML: out of memory", "无法读取 XML：内存不足"});
    const size_t filled = read(static_cast<char*>(buffer), kPiece);
    last = filled == 0;
    const std::string_view piece(static_cast<const char*>(buffer), filled);
    const size_t mark = piece.find_last_of("<>");
    stretch = mark == std::string_view::npos ? stretch + filled : filled - mark - 1;
    if (stretch > kLongestXmlStretch) {
      return Speak({"after line %1 comes a text or attribute longer than %2 MiB: this is no file of points",
                    "第%1行之后有一段长于 %2 MiB 的文字或属性：这不是点位文件"},
                   {std::to_string(XML_GetCurrentLineNumber(parser)), std::to_string(kLongestXmlStretch >> 20)});
    }
    if (XML_ParseBuffer(parser, static_cast<int>(filled), last) == XML_STATUS_ERROR) {
      return Speak({"line %1, column %2 is not sound XML (%3)", "第%1行第%2列不是正确的 XML (%3)"},
                   {std::to_string(XML_GetCurrentLineNumber(parser)),
                    std::to_string(XML_GetCurrentColumnNumber(parser) + 1), XML_ErrorString(XML_GetErrorCode(parser))});
    }
  }
  return "";
}

}  // namespace pqv
