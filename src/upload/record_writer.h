// The upload buffer written in two walks over the text: the first counts its
// bytes, the second writes them into a buffer of exactly that size. So the
// buffer costs its own bytes and nothing more, however large the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "upload/upload_check.h"
#include "upload/upload_job.h"
#include "upload/upload_lines.h"

namespace pqv {

class RecordWriter {
 public:
  void Append(std::string_view bytes) {
    if (buffer_) buffer_->append(bytes);
    size_ += bytes.size();
  }
  void EndRecord() { Append(std::string_view(&kRecordSeparator, 1)); }
  // A record of fields parted by commas, after head ("/Dg ", or nothing).
  void AppendRecord(std::string_view head, std::initializer_list<std::string_view> fields);

 private:
  friend std::string WriteRecords(const std::function<void(RecordWriter&, UploadCheck*)>&,
                                  UploadCheck*);
  std::string* buffer_ = nullptr;  // null while counting
  std::size_t size_ = 0;
};

// Runs write twice, the first time counting (with the check, when one is
// given), the second time writing (without it); gives the buffer written.
std::string WriteRecords(const std::function<void(RecordWriter& out, UploadCheck* check)>& write,
                         UploadCheck* check);

// The upload of the records written line by line: write is given each line
// of text, twice, as WriteRecords gives its walks (check while counting only).
using LineRecords = std::function<void(const UploadTextLine& line, RecordWriter& out, UploadCheck* check)>;
UploadJob BuildLineUpload(std::string_view text, UploadCheck* check, std::uint16_t mode,
                          std::uint8_t header_flag, const LineRecords& write);

}  // namespace pqv
