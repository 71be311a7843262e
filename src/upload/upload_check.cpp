#include "upload/upload_check.h"

#include <cmath>
#include <cstdio>

#include "core/cp936_text.h"
#include "core/numbers.h"
#include "core/utf8_text.h"

namespace pqv {
namespace {

// Where mark stands in the bytes read as characters of code page 936: the
// character holding it (a double-byte one when it is its second byte, else the
// mark alone); empty when it is in none.
std::string_view CharacterHolding(std::string_view bytes, char mark) {
  for (std::size_t i = 0; i < bytes.size();) {
    const bool lead = static_cast<unsigned char>(bytes[i]) >= 0x81;
    const bool pair = lead && i + 1 < bytes.size() && Cp936ToDisplay(bytes.substr(i, 2)).size() == 1;
    const std::size_t width = pair ? 2 : 1;
    const std::string_view character = bytes.substr(i, width);
    if (character.back() == mark) return character;
    i += width;
  }
  return {};
}

}  // namespace

void UploadCheck::Field(const UploadTextLine& line, const Text& what,
                        std::string_view bytes) {
  int byte = FirstFramingByte(bytes);
  if (byte >= 0) {
    faults_.Add(line.number,
                Speak({"the %1 holds the control byte %2", "%1含有控制字节 %2"},
                      {Speak(what), FramingByteName(static_cast<char>(byte))}));
  } else if (field_mark_ != '\0') {
    const std::string_view character = CharacterHolding(bytes, field_mark_);
    if (character.size() == 1) {
      faults_.Add(line.number, Speak({"the %1 holds the field mark %2", "%1含有字段标记 %2"},
                                     {Speak(what), std::string_view(&field_mark_, 1)}));
    } else if (character.size() == 2) {
      // A Chinese character whose second byte is the mark: the instrument
      // would read a new field there, though the text shows no mark at all.
      char code[8];
      std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(field_mark_));
      faults_.Add(line.number,
                  Speak({"in the %1, \"%2\" holds the field mark's byte %3", "%1中的\"%2\"含有字段标记字节 %3"},
                        {Speak(what), Cp936ToUtf8(character), code}));
    }
  }
}

void UploadCheck::Number(const UploadTextLine& line, const Text& what, double value) {
  if (std::isfinite(value)) return;
  faults_.Add(line.number, Speak({"the %1 is not a finite number (%2)", "%1不是有限的数 (%2)"},
                                 {Speak(what), FormatFixed(value, 0)}));
}

std::string UploadCheck::Refusal() const {
  if (!faults_.Empty()) return Speak(kUploadRefused) + "\n" + faults_.Listing();
  if (taken_ == 0) return Speak(kNothingToUpload);
  return {};
}

}  // namespace pqv
