#include "convert/conversion_output.h"

#include <cmath>

#include "core/numbers.h"

namespace pqv {
namespace {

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

void ConversionOutput::Copied(std::string_view bytes, std::string_view what, Reading reading) {
  if (notes_) {
    int byte = FirstFramingByte(bytes);
    if (byte >= 0) {
      Note(std::string(what) + "含有控制字节 " + FramingByteName(static_cast<char>(byte)));
    } else if (reading == Reading::kWord && bytes.find(',') != std::string_view::npos) {
      Note(std::string(what) + "含有逗号");
    } else if (reading == Reading::kWord && SpaceInside(bytes)) {
      Note(std::string(what) + "中间有空格");
    }
  }
  Written(bytes);
}

void ConversionOutput::CopiedNumber(std::string_view text, std::string_view what) {
  if (notes_ && FirstFramingByte(text) < 0 && !std::isfinite(ParseDouble(text))) {
    Note(std::string(what) + "不是有限的数 (" + std::string(text) + ")");
  }
  Copied(text, what, Reading::kWord);
}

void ConversionOutput::Number(double value, int decimals, std::string_view what) {
  std::string text = FormatFixed(value, decimals);
  if (notes_ && !std::isfinite(value)) Note(std::string(what) + "不是有限的数 (" + text + ")");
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
