#include "upload/point_code_upload.h"

#include <algorithm>
#include <string>

#include "core/numbers.h"
#include "upload/tqx100_record_stream.h"
#include "upload/upload_lines.h"

namespace pqv {
namespace {

constexpr std::int64_t kHighestCodeNumber = 50;
constexpr std::size_t kCodeTextLength = 10;
constexpr std::size_t kItemLength = 15;

// The bytes of the code text that go into the item: those after the first
// comma, at most 10. The line's carriage returns are already removed.
std::string_view SentCodeText(std::string_view line, std::size_t comma) {
  return line.substr(comma + 1, kCodeTextLength);
}

// The item of a line holding a comma, its carriage returns already removed.
std::string PointCodeItem(std::string_view line, std::size_t comma) {
  std::string number = FormatInteger(std::min(ParseInteger(line), kHighestCodeNumber));
  if (number.size() < 3) number.insert(0, 3 - number.size(), '0');

  std::string_view code_text = line.substr(comma + 1);
  std::string item = "_:" + number;
  item += code_text.substr(0, kCodeTextLength);
  if (code_text.size() > kCodeTextLength) {
    item.resize(kItemLength);
  } else {
    item.append(kCodeTextLength - code_text.size(), ' ');
  }
  return item;
}

}  // namespace

UploadJob BuildPointCodeUpload(std::string_view text, UploadCheck* check) {
  std::string line, stored;
  return BuildTqx100Upload(text, check, /*header_flag=*/0,
                           [&](const UploadTextLine& walked, Tqx100RecordStream& stream, UploadCheck* checking) {
    line.assign(walked.bytes);
    std::erase(line, '\r');
    std::size_t comma = line.find(',');
    if (comma == std::string::npos) return;
    if (checking) {
      stored.assign(walked.as_stored);
      std::erase(stored, '\r');
      checking->Field(walked, {"code", "代码"}, SentCodeText(stored, stored.find(',')));
      checking->Taken();
    }
    stream.Append(PointCodeItem(line, comma));
  });
}

}  // namespace pqv
