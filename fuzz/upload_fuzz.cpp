// Every record builder of the table of kinds over any text, as an upload
// prepares it. A refused text gives nothing to send. A text that passed gives the
// builder's own records, which split back as they were joined and stay within
// a bound of the text; the TQX100's records are 128 bytes each, no record that
// goes out holds a framing byte, and no number in one is infinite or not a
// number.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/numbers.h"
#include "fuzz_check.h"
#include "kinds/data_kinds.h"
#include "upload/prepare_upload.h"
#include "upload/upload_records.h"

namespace pqv::fuzz {
namespace {

// A number as the builders write it with "%.Nf": a sign, digits, one point.
bool IsFixedNumber(std::string_view field) {
  if (!field.empty() && field[0] == '-') field.remove_prefix(1);
  return !field.empty() && std::isdigit(static_cast<unsigned char>(field[0])) &&
         field.find_first_not_of("0123456789.") == std::string_view::npos &&
         std::count(field.begin(), field.end(), '.') <= 1;
}

// The numbers of the record: "/Dg " N,E,H,name; PQV900 name,E,N,H,code.
void CheckNumbers(std::string_view kind, std::string_view record) {
  if (kind == "tqx250") {
    FUZZ_CHECK(record.starts_with("/Dg "), record);
    std::vector<std::string_view> fields = CommaFields(record.substr(4));
    FUZZ_CHECK(fields.size() >= 4, record);
    for (int k = 0; k < 3; ++k) FUZZ_CHECK(IsFixedNumber(fields[k]), record);
  } else if (kind == "pqv900") {
    std::vector<std::string_view> fields = CommaFields(record);
    FUZZ_CHECK(fields.size() >= 5, record);
    for (std::size_t k = fields.size() - 4; k < fields.size() - 1; ++k)
      FUZZ_CHECK(IsFixedNumber(fields[k]), record);
  }
}

// The TQX100 coordinate stream's length tokens: "_ x", "_ y", "_ z", then a
// sign and at least nine digits up to the next '_'.
void CheckTqx100Stream(std::string_view stream) {
  for (std::string_view tag : {"_ x", "_ y", "_ z"}) {
    for (std::size_t at = stream.find(tag); at != std::string_view::npos; at = stream.find(tag, at + 1)) {
      std::string_view token = stream.substr(at + 3);
      token = token.substr(0, token.find('_'));
      FUZZ_CHECK(token.size() >= 10 && (token[0] == '+' || token[0] == '-') &&
                     token.find_first_not_of("0123456789", 1) == std::string_view::npos,
                 stream.substr(at, 40));
    }
  }
}

void CheckUpload(const UploadKind& kind, std::string_view text) {
  PreparedUpload upload = PrepareUpload(kind.build, text);
  if (!upload.refusal.empty()) {
    FUZZ_CHECK(upload.job == UploadJob{}, text);  // nothing of it may go out
    return;
  }
  const UploadJob& job = upload.job;
  // The mode is the kind's, and so is the header flag, whatever the text.
  FUZZ_CHECK(job.mode == kind.mode && job.header_flag == kind.build("", nullptr).header_flag, text);
  // The builder alone gives the same records as the upload checked on the way.
  FUZZ_CHECK(kind.build(text, nullptr) == job, text);

  std::vector<std::string> records = SplitRecords(job.buffer);
  FUZZ_CHECK(JoinRecords(records) == job.buffer, job.buffer);
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  FUZZ_CHECK(job.buffer.size() <= 2 * text.size() + lines * 1000 + 256, text);

  std::string stream;
  for (const std::string& record : records) {
    if (record.empty()) break;  // the upload ends here; nothing after it is sent
    FUZZ_CHECK(FramingByteAt(record) == std::string_view::npos, record);
    if (job.mode == 1) {
      FUZZ_CHECK(record.size() == 128, record);
      stream += record;
    } else {
      CheckNumbers(kind.name, record);
    }
  }
  if (kind.name == "tqx100") CheckTqx100Stream(stream);
}

}  // namespace
}  // namespace pqv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pqv;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const UploadKind& kind : UploadKinds()) fuzz::CheckUpload(kind, text);
  return 0;
}
