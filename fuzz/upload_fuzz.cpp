// One record builder (PQV120_FUZZ_KIND) over any text, as an upload prepares
// it. A refused text gives nothing to send. A text that passed gives the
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
#include "upload/alignment_upload.h"
#include "upload/feature_code_upload.h"
#include "upload/point_code_upload.h"
#include "upload/pqv900_coordinate_upload.h"
#include "upload/prepare_upload.h"
#include "upload/tqx100_coordinate_upload.h"
#include "upload/tqx250_coordinate_upload.h"
#include "upload/upload_records.h"

namespace pqv::fuzz {
namespace {

constexpr std::string_view kKind = PQV120_FUZZ_KIND;

struct Builder {
  UploadBuilder build;
  std::uint16_t mode;
  std::uint8_t header_flag;
};

Builder TheBuilder() {
  if (kKind == "tqx100") return {BuildTqx100CoordinateUpload, 1, 1};
  if (kKind == "tqx250") return {BuildTqx250CoordinateUpload, 2, 1};
  if (kKind == "pqv900") return {BuildPqv900CoordinateUpload, 3, 1};
  if (kKind == "alignment") return {BuildAlignmentUpload, 3, 0};
  if (kKind == "pcode") return {BuildPointCodeUpload, 1, 0};
  return {BuildFeatureCodeUpload, 2, 0};
}

// A number as the builders write it with "%.Nf": a sign, digits, one point.
bool IsFixedNumber(std::string_view field) {
  if (!field.empty() && field[0] == '-') field.remove_prefix(1);
  return !field.empty() && std::isdigit(static_cast<unsigned char>(field[0])) &&
         field.find_first_not_of("0123456789.") == std::string_view::npos &&
         std::count(field.begin(), field.end(), '.') <= 1;
}

// The numbers of the record: "/Dg " N,E,H,name; PQV900 name,E,N,H,code.
void CheckNumbers(std::string_view record) {
  if (kKind == "tqx250") {
    FUZZ_CHECK(record.starts_with("/Dg "), record);
    std::vector<std::string_view> fields = CommaFields(record.substr(4));
    FUZZ_CHECK(fields.size() >= 4, record);
    for (int k = 0; k < 3; ++k) FUZZ_CHECK(IsFixedNumber(fields[k]), record);
  } else if (kKind == "pqv900") {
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

}  // namespace
}  // namespace pqv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pqv;
  using namespace pqv::fuzz;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const Builder builder = TheBuilder();
  PreparedUpload upload = PrepareUpload(builder.build, text);
  if (!upload.refusal.empty()) {
    FUZZ_CHECK(upload.job == UploadJob{}, text);  // nothing of it may go out
    return 0;
  }
  const UploadJob& job = upload.job;
  FUZZ_CHECK(job.mode == builder.mode && job.header_flag == builder.header_flag, text);
  // The builder alone gives the same records as the upload checked on the way.
  FUZZ_CHECK(builder.build(text, nullptr) == job, text);

  std::vector<std::string> records = SplitRecords(job.buffer);
  FUZZ_CHECK(JoinRecords(records) == job.buffer, job.buffer);
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  FUZZ_CHECK(job.buffer.size() <= 2 * size + lines * 1000 + 256, text);

  std::string stream;
  for (const std::string& record : records) {
    if (record.empty()) break;  // the upload ends here; nothing after it is sent
    FUZZ_CHECK(FramingByteAt(record) == std::string_view::npos, record);
    if (builder.mode == 1) {
      FUZZ_CHECK(record.size() == 128, record);
      stream += record;
    } else {
      CheckNumbers(record);
    }
  }
  if (kKind == "tqx100") CheckTqx100Stream(stream);
  return 0;
}
