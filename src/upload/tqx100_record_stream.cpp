#include "upload/tqx100_record_stream.h"

#include "upload/upload_job.h"

namespace pqv {

void Tqx100RecordStream::Append(std::string_view bytes) {
  remainder_ += bytes;
  std::size_t start = 0;
  while (remainder_.size() - start >= kTqx100RecordLength) {
    buffer_.append(remainder_, start, kTqx100RecordLength);
    buffer_ += kRecordSeparator;
    start += kTqx100RecordLength;
  }
  remainder_.erase(0, start);
}

std::string Tqx100RecordStream::Finish() && {
  remainder_ += '_';
  if (remainder_.size() < kTqx100RecordLength) {
    remainder_.append(kTqx100RecordLength - remainder_.size(), ' ');
  }
  buffer_ += remainder_;
  buffer_ += kRecordSeparator;
  return std::move(buffer_);
}

}  // namespace pqv
