#include "convert/conversion_output.h"

#include <cmath>

#include "core/language_text.h"
#include "core/numbers.h"

namespace pqv {
namespace {

constexpr Text kNotFinite{"the %1 is not a finite number (%2)", "%1不是有限的数 (%2)"};

// A space with other bytes on both sides: the uploads read only the word before it.
bool SpaceInside(std::string_view bytes) {
  std::size_t first = bytes.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  std::size_t last = bytes.find_last_not_of(' ');
  return bytes.substr(first, last - first).find(' ') != std::string_view::npos;
}

}  // namespace

// No field of any conversion can hold CR LF (each reads lines that end at a
// CR or at an LF), so the line being written is the window's line lines_ + 1.
void ConversionOutput::Note(std::string reason) { notes_->Add(lines_ + 1, std::move(reason)); }

void ConversionOutput::Copied(std::string_view bytes, const Text& what, Reading reading) {
  if (notes_) {
    int byte = FirstFramingByte(bytes);
    if (byte >= 0) {
      Note(Speak({"the %1 holds the control byte %2", "%1含有控制字节 %2"},
                 {Speak(what), FramingByteName(static_cast<char>(byte))}));
    } else if (reading == Reading::kWord && bytes.find(',') != std::string_view::npos) {
      Note(Speak({"the %1 holds a comma", "%1含有逗号"}, {Speak(what)}));
    } else if (reading == Reading::kWord && SpaceInside(bytes)) {
      Note(Speak({"the %1 has a space inside", "%1中间有空格"}, {Speak(what)}));
    }
  }
  Written(bytes);
}

void ConversionOutput::CopiedNumber(std::string_view text, const Text& what) {
  if (notes_ && FirstFramingByte(text) < 0 && !std::isfinite(ParseDouble(text))) {
    Note(Speak(kNotFinite, {Speak(what), text}));
  }
  Copied(text, what, Reading::kWord);
}

void ConversionOutput::Number(double value, int decimals, const Text& what) {
  std::string text = FormatFixed(value, decimals);
  if (notes_ && !std::isfinite(value)) Note(Speak(kNotFinite, {Speak(what), text}));
  Written(text);
}

void ConversionOutput::Written(std::string_view bytes) {
  if (text_) text_->append(bytes);
  size_ += bytes.size();
}

void ConversionOutput::EndLine() {
  Written("\r\n");
  ++lines_;
}

ConversionResult RunConversion(const std::function<std::string(ConversionOutput& out)>& convert) {
  ConversionOutput measure;
  std::string failure = convert(measure);
  if (!failure.empty()) return ConversionResult::Failure(std::move(failure));

  std::string text;
  text.reserve(measure.size_);
  LineNotes notes;
  ConversionOutput write;
  write.text_ = &text;
  write.notes_ = &notes;
  convert(write);
  return ConversionResult::Success(std::move(text), std::move(notes));
}

}  // namespace pqv
