#include "upload/upload_check.h"

#include <cmath>

#include "core/numbers.h"

namespace pqv {

void UploadCheck::Field(const UploadTextLine& line, std::string_view what,
                        std::string_view bytes) {
  int byte = FirstFramingByte(bytes);
  if (byte >= 0) {
    faults_.Add(line.number,
                std::string(what) + "含有控制字节 " + FramingByteName(static_cast<char>(byte)));
  } else if (field_mark_ != '\0' && bytes.find(field_mark_) != std::string_view::npos) {
    faults_.Add(line.number, std::string(what) + "含有字段标记 " + field_mark_);
  }
}

void UploadCheck::Number(const UploadTextLine& line, std::string_view what, double value) {
  if (std::isfinite(value)) return;
  faults_.Add(line.number, std::string(what) + "不是有限的数 (" + FormatFixed(value, 0) + ")");
}

std::string UploadCheck::Refusal() const {
  if (!faults_.Empty()) return std::string(kUploadRefused) + "\n" + faults_.Listing();
  if (taken_ == 0) return kNothingToUpload;
  return {};
}

}  // namespace pqv
