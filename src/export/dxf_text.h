// The text of DXF labels, attributes and layer names, in and out.
//
// A drawing's text is bytes of its code page: UTF-8 from AutoCAD 2007 (AC1021)
// on, else the code page its header names ($DWGCODEPAGE). Any character may
// also stand as an escape: \U+XXXX (a Unicode character) or \M+nXXXX (a
// double-byte character of an Asian code page, n = 5 for code page 936);
// TEXT and attributes have the control codes %%d, %%p, %%c, %%% and the
// underline and overline toggles %%u, %%o, %%k; MTEXT adds its formatting
// (\P, {...}, \f...;, \H...; and the like).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pqv {

// How a drawing's text is to be read.
struct DxfEncoding {
  enum class Kind { kUtf8, kCp936, kCp1252, kOther };
  Kind kind = Kind::kCp1252;  // a drawing that names none is ANSI_1252
  std::string name;           // as the header says it, for messages
};

// The encoding of a drawing of this version ($ACADVER) and code page
// ($DWGCODEPAGE, either may be empty).
DxfEncoding DxfEncodingOf(std::string_view version, std::string_view code_page);

enum class DxfTextKind { kPlain, kMText };

// No label, attribute or layer name of a point comes near this; a longer
// text is refused before it is decoded.
inline constexpr size_t kLongestDxfText = 64 << 10;

// The text in code page 936, its escapes and formatting decoded; false, with
// *why (UTF-8), when a character has no code page 936 form, the bytes are
// not of the drawing's encoding, or it is longer than kLongestDxfText. Bytes
// of a code page 936 drawing are taken byte for byte.
bool DecodeDxfText(std::string_view text, const DxfEncoding& encoding, DxfTextKind kind,
                   std::string* cp936, std::string* why);

// Code page 936 bytes as the text of a TEXT or attribute in a code page 936
// drawing, so that it reads back as the same bytes: a backslash that would
// start an escape, and a '%' that would start a control code, are escaped.
std::string EscapeDxfText(std::string_view cp936);

// A name in capitals, as CAD programs compare the names of layers, blocks and
// attribute tags: the ASCII letters, not the bytes of a double-byte character.
std::string DxfUpper(std::string_view cp936);

}  // namespace pqv
