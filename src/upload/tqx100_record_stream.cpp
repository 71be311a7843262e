/*
 * Collects bytes of any length and writes them out as full records, keeping the rest until more
 * bytes or the end mark come.
 */
#include "upload/tqx100_record_stream.h"

namespace pqv {

void Tqx100RecordStream::Append(std::string_view bytes) {
  remainder_ += bytes;
  std::size_t start = 0;
  // 300 bytes give two records and leave 44.
  while (remainder_.size() - start >= kTqx100RecordLength) {
    out_.Append(std::string_view(remainder_).substr(start, kTqx100RecordLength));
    out_.EndRecord();
    start += kTqx100RecordLength;
  }
  remainder_.erase(0, start);
}

void Tqx100RecordStream::Finish() {
  // Append leaves at most 127 bytes, so the mark always fits; an empty stream still gives one
  // record.
  remainder_ += '_';
  if (remainder_.size() < kTqx100RecordLength) {
    remainder_.append(kTqx100RecordLength - remainder_.size(), ' ');
  }
  out_.Append(remainder_);
  out_.EndRecord();
  remainder_.clear();
}

UploadJob BuildTqx100Upload(std::string_view text, UploadCheck* check, std::uint8_t header_flag,
                            const StreamItems& append) {
  UploadJob job;
  job.buffer = WriteRecords([&](RecordWriter& out, UploadCheck* checking) {
    // Made anew in each walk, so no bytes carry over between them.
    Tqx100RecordStream stream(out);
    if (checking) checking->UseFieldMark(kTqx100FieldMark);
    WalkUploadLines(text, [&](const UploadTextLine& line) { append(line, stream, checking); });
    stream.Finish();
  }, check);
  job.mode = 1;
  job.header_flag = header_flag;
  return job;
}

}  // namespace pqv
