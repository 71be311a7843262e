/*
 * Cuts a byte stream into equal records, carrying the incomplete tail from one call to the next.
 */
#include "upload/tqx100_record_stream.h"

namespace pqv {

void Tqx100RecordStream::Append(std::string_view bytes) {
  remainder_ += bytes;
  std::size_t start = 0;
  while (remainder_.size() - start >= kTqx100RecordLength) {
    out_.Append(std::string_view(remainder_).substr(start, kTqx100RecordLength));
    out_.EndRecord();
    start += kTqx100RecordLength;
  }
  remainder_.erase(0, start);
}

void Tqx100RecordStream::Finish() {
  // At most 127 bytes remain here, so the mark always fits; at 127 no padding follows.
  remainder_ += '_';
  if (remainder_.size() < kTqx100RecordLength) {
    remainder_.append(kTqx100RecordLength - remainder_.size(), ' ');
  }
  out_.Append(remainder_);
  out_.EndRecord();
  remainder_.clear();
}

}  // namespace pqv
