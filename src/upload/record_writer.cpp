/*
 * Lines reach the buffer through nested callbacks: WalkUploadLines hands each one to write, and
 * WriteRecords repeats that walk, counting first and appending second. The callback must append
 * the same bytes both times, or the reserved size no longer fits.
 */
#include "upload/record_writer.h"

namespace pqv {

std::string WriteRecords(const std::function<void(RecordWriter& out, UploadCheck* check)>& write,
                         UploadCheck* check) {
  RecordWriter counter;
  write(counter, check);
  std::string buffer;
  buffer.reserve(counter.size_);
  RecordWriter writer;
  writer.buffer_ = &buffer;
  // Null here, so no line is noted in the check twice.
  write(writer, nullptr);
  return buffer;
}

void RecordWriter::AppendRecord(std::string_view head, std::initializer_list<std::string_view> fields) {
  Append(head);
  bool first = true;
  for (std::string_view field : fields) {
    // An empty field keeps its comma: "A", "", "B" give "A,,B".
    if (!first) Append(",");
    first = false;
    Append(field);
  }
  EndRecord();
}

UploadJob BuildLineUpload(std::string_view text, UploadCheck* check, std::uint16_t mode,
                          std::uint8_t header_flag, const LineRecords& write) {
  UploadJob job;
  job.buffer = WriteRecords([&](RecordWriter& out, UploadCheck* checking) {
    WalkUploadLines(text, [&](const UploadTextLine& line) { write(line, out, checking); });
  }, check);
  job.mode = mode;
  job.header_flag = header_flag;
  return job;
}

}  // namespace pqv
