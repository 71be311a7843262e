// The TQX100's fixed records: a byte stream cut into records of exactly 128
// bytes, closed by the end mark "_" and filled with spaces. The coordinate and
// the point-code uploads send their streams in this form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "upload/record_writer.h"
#include "upload/upload_job.h"
#include "upload/upload_lines.h"

namespace pqv {

constexpr std::size_t kTqx100RecordLength = 128;
// Begins every field of the stream ("_+name", "_ x...", "_:code") and ends it.
constexpr char kTqx100FieldMark = '_';

class Tqx100RecordStream {
 public:
  explicit Tqx100RecordStream(RecordWriter& out) : out_(out) {}
  // Adds bytes to the stream; every record they complete goes out at once, so
  // a piece longer than a record is cut as often as it needs.
  void Append(std::string_view bytes);
  // Adds the end mark, fills the last record with spaces to 128 bytes and
  // writes it.
  void Finish();

 private:
  RecordWriter& out_;
  std::string remainder_;  // the stream's bytes not yet in a record
};

// The upload of a TQX100 stream (mode 1): append is given each line of text
// and the stream, twice, as WriteRecords gives its walks; the stream is
// finished after the last line, and the check marks its fields.
using StreamItems = std::function<void(const UploadTextLine& line, Tqx100RecordStream& stream, UploadCheck* check)>;
UploadJob BuildTqx100Upload(std::string_view text, UploadCheck* check, std::uint8_t header_flag,
                            const StreamItems& append);

}  // namespace pqv
