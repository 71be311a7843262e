/*
 * Sizes the buffer by a counting run, so write must append the same bytes both times for the
 * reservation to fit.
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
  write(writer, nullptr);
  return buffer;
}

}  // namespace pqv
